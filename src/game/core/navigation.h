#pragma once
// Moving between screens without naming their classes' headers: screens,
// panels and surgery scenes ask for a screen by its entry in the screen
// registry (the class name QA and the traces know it by), and the
// composition root (game/app) knows which class makes it. This keeps the
// lower folders from including the screens above them, and a new surgery
// from needing a value here.
#include <cstring>
#include <memory>

#include "engine/director.h"

namespace kel {
class Scene;
}

namespace kelmora {

// A screen, by the name of its registry entry.
struct Screen {
    const char* entry;

    // The two screens every other screen leads back to.
    static const Screen Title;             // Main_Screen
    static const Screen SurgerySelection;  // Level_Screen

    friend bool operator==(Screen a, Screen b) { return std::strcmp(a.entry, b.entry) == 0; }
};
inline constexpr Screen Screen::Title{"Main_Screen"};
inline constexpr Screen Screen::SurgerySelection{"Level_Screen"};

// Makes a new scene of a screen (null for an entry the registry lacks);
// implemented by the composition root.
class Navigator {
public:
    virtual ~Navigator() = default;
    virtual std::unique_ptr<kel::Scene> makeScene(Screen screen) = 0;
};

// The launch's navigator (not owned; the app's launch installs its own);
// null uninstalls it. It goes with the launch.
void installNavigator(Navigator* navigator);

// Builds the screen's scene now and replaces the running scene with it
// through `transition`. Without a navigator, or when it makes no scene (an
// entry the registry lacks), nothing happens but one log line naming it.
void goTo(Screen screen, kel::Transition transition, float seconds);

}  // namespace kelmora
