#pragma once
// The shape of a surgery scene's definition: what the frame (surgery_scene.h)
// reads to build and play a scene. A scene class D gives one SurgeryTable<D>
// from its static table(): its artwork, its tools in tray order with how each
// follows the finger and what it must meet, the presses, and the named hooks
// (member functions of D) for what the scene does itself.
#include <optional>
#include <vector>

#include "engine/geometry.h"
#include "game/core/game_state.h"
#include "game/core/navigation.h"

namespace kel {
class Sprite;
}

namespace kelmora {

class Setting_Playarea;

// A vector a held tool keeps from the finger (or the probe from it), or a
// point where a tool rests: in design units (scaled by the design scale) or
// in plain points.
struct Offset {
    enum Units { Design, Points };
    float x = 0, y = 0;
    Units units = Design;
    kel::Vec2 scaled() const {
        return units == Design ? kel::Vec2{x * designScaleX(), y * designScaleY()} : kel::Vec2{x, y};
    }
};
inline Offset points(float x, float y) { return {x, y, Offset::Points}; }

// One tool of a surgery: its icon on the tray, the sprite the finger drags,
// how that sprite and the probe follow the finger, what the probe must meet
// and what happens then. Its number (selectedTool while held) is its place
// in the table plus one.
template <class D>
struct ToolStep {
    kel::Sprite* D::*icon = {};
    kel::Sprite* D::*held = {};
    Offset heldOffset{};
    Offset probeOffset{};
    // What the probe must meet (null: the scene's targetMarker), or, with
    // `judgesItsTargets`, nothing: the contact hook runs on every move and
    // looks for its own targets (the face's spots).
    kel::Sprite* D::*target = {};
    bool judgesItsTargets = false;
    // A tool that rests on the patient until pressed: the flag the contact
    // sets, where the tool rests and where the pointer then points (no
    // point: at the target). The press itself is one of the scene's presses.
    bool D::*restsUntilPressed = {};
    Offset restAt{};
    std::optional<Offset> restHintAt{};
    // The pick-up: where the held sprite waits (the panel point plus this,
    // off screen until the first move), whether the icon leaves the tray
    // while held, and the scene's own part before and after.
    Offset pickUpOffset{};
    bool iconLeavesTray = false;
    void (D::*beforePickUp)() = {};
    void (D::*afterPickUp)() = {};
    // Runs before each move (a target that moves with the step).
    void (D::*beforeMove)() = {};
    // Runs when the probe meets the target (unless the tool rests), and on a
    // move that misses it.
    void (D::*onContact)() = {};
    void (D::*onMiss)() = {};
    // The scene's own part when the tool is put away.
    void (D::*onPutAway)() = {};
    // Where the idle hand leads from the offered icon (no point: to the
    // target as it stands when the tool is offered).
    std::optional<Offset> treatAt{};
};

// A sprite on the patient that a touch presses while its flag is set: a
// resting tool or the lamp.
template <class D>
struct Press {
    bool D::*armed;
    kel::Sprite* D::*sprite;
    void (D::*press)();
};

// What differs from one surgery scene class to the next.
template <class D>
struct SurgeryTable {
    const char* className;
    // The global the game names this scene's settings panel by (null: none;
    // the scene keeps its panel itself either way).
    Setting_Playarea** panelGlobal = nullptr;
    const char* backgroundArtwork;
    // The tools in tray order; a touch picks up the first offered one it is
    // on. The first is offered as the scene starts; Tool_Desable dims every
    // icon, and then `alsoDimmed`.
    std::vector<ToolStep<D>> tools;
    // Offered like a tool but pressed where it stands (the lamp).
    std::vector<kel::Sprite* D::*> alsoDimmed = {};
    // Tested one after the other on every touch, before the pick-up.
    std::vector<Press<D>> presses = {};
    // The scene's looping tool sound, stopped by stop_sound (null: none).
    unsigned D::*loopingSoundId = nullptr;
    // Where GoTo_Zoom leads, by its registry entry (none: the scene has no
    // close-up).
    std::optional<Screen> zoomScreen = std::nullopt;
    // The eye close-up silences its looping tool sound whenever it offers a tool.
    bool toolEffectStopsLoop = false;
    // Runs when the surgery's last step is done (the finale).
    void (D::*onFinished)() = nullptr;
    // The release's log line gives the point as the view reports it turned
    // back into screen space, rather than the touch's own location.
    bool logsViewPoint = false;
};

}  // namespace kelmora
