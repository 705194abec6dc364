#pragma once
// Moving between screens without naming them: screens, panels and surgery
// scenes ask for a screen by what it is, and the composition root (game/app)
// knows which class makes it. This keeps the lower folders from including
// the screens above them.
#include <memory>

#include "engine/director.h"

namespace kel {
class Scene;
}

namespace kelmora {

enum class Screen {
    Title,             // Main_Screen
    SurgerySelection,  // Level_Screen
    EyeSurgery,        // Eye_SurgeryView
    EyeCloseUp,        // Eye_SurgeryView_ZOOM
    FaceSurgery,       // Face_SurgeryView
    LipsSurgery,       // Lips_SurgeryView
    LipsCloseUp,       // Lips_SurgeryView_ZOOM
};

// Makes a new scene of a screen; implemented by the composition root.
class Navigator {
public:
    virtual ~Navigator() = default;
    virtual std::unique_ptr<kel::Scene> makeScene(Screen screen) = 0;
};

// Start-up installs the one navigator (not owned); null uninstalls it.
void installNavigator(Navigator* navigator);

// Builds the screen's scene now and replaces the running scene with it
// through `transition`. Without a navigator nothing happens but one log line.
void goTo(Screen screen, kel::Transition transition, float seconds);

}  // namespace kelmora
