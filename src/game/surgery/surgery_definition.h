#pragma once
// The shape of a surgery scene's definition: what the frame (surgery_scene.h)
// reads to build and play a scene. A scene class D gives one SurgeryTable<D>
// from its static table(): its artwork, its tools in tray order with how each
// follows the finger, what it must meet and the kind of step it plays, the
// presses, and the named hooks (member functions of D) for what the scene
// does itself.
#include <optional>
#include <vector>

#include "engine/geometry.h"
#include "game/core/game_state.h"
#include "game/core/navigation.h"
#include "game/surgery/step_progress.h"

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

// How a tool plays its step once it is picked up.
enum class StepKind {
    Contact,        // the probe meets the target: the scene's onContact
    RestThenPress,  // the tool lies on the patient until pressed (`rest`)
    Rub,            // every move in contact is a rub, until enough (`rub`)
    Spots,          // every move treats one of several spots (`spots`)
};

// A tool that rests on the patient until pressed: the flag set while it
// rests, where it rests, where the pointer then points (no point: at the
// target), and the press on the resting tool.
template <class D>
struct RestStep {
    bool D::*placed = {};
    Offset at{};
    std::optional<Offset> pointAt{};
    void (D::*press)() = {};
};

// A tool rubbed on its target: the rubbed sprite shows the count as its
// opacity, `opacityPerRub` a rub from 0; once `rubsNeeded` rubs are in, the
// next contact shows it whole (255) and completes the step. The rubbing loop
// starts with the first rub and stops when the tool is put away (and, with
// `quietOffTarget`, whenever it leaves the target).
template <class D>
struct RubStep {
    RubProgress D::*progress = {};
    int rubsNeeded = 49;
    int opacityPerRub = 5;
    const char* loopSound = nullptr;
    unsigned D::*loopSlot = {};
    bool quietOffTarget = false;
    // Offered once the rubbing is done, and the scene's own part after it.
    kel::Sprite* D::*next = {};
    void (D::*onDone)() = {};
};

// A tool that treats several spots, one per move: it treats a spot the
// tool before it left (at stage `becomes` - 1), which then shows the stage
// as opacity 255 less the stage, takes `artwork` (if any) and fades out
// (with `fadesOut`). Each spot has a pointer over it while the tool is held.
// When every spot is at `becomes`, `next` is offered (null: the surgery is
// over), the tray turns to its second page with `turnsTrayPage`.
template <class D>
struct SpotStep {
    SpotSprites D::*spots = {};
    SpotSprites D::*pointers = {};
    SpotProgress D::*progress = {};
    int becomes = 1;
    const char* artwork = nullptr;
    bool fadesOut = false;
    const char* sound = nullptr;
    kel::Sprite* D::*next = {};
    bool turnsTrayPage = false;
};

// One tool of a surgery: its icon on the tray, the sprite the finger drags,
// how that sprite and the probe follow the finger, what the probe must meet,
// the kind of step it plays and the scene's hooks. Its number (selectedTool
// while held) is its place in the table plus one.
template <class D>
struct ToolStep {
    kel::Sprite* D::*icon = {};
    kel::Sprite* D::*held = {};
    Offset heldOffset{};
    Offset probeOffset{};
    // What the probe must meet (null: the scene's targetMarker); a spot
    // step meets its spots instead.
    kel::Sprite* D::*target = {};
    StepKind kind = StepKind::Contact;
    // The fields of the kind (the others stay empty).
    RestStep<D> rest{};
    RubStep<D> rub{};
    SpotStep<D> spots{};
    // The pick-up: where the held sprite waits (the panel point plus this,
    // off screen until the first move), whether the icon leaves the tray
    // while held, and the scene's own part before and after.
    Offset pickUpOffset{};
    bool iconLeavesTray = false;
    // The loop the tool plays while held (null: none), started just after
    // the pick-up's tap in the table's loopingSoundId.
    const char* heldLoop = nullptr;
    void (D::*beforePickUp)() = {};
    void (D::*afterPickUp)() = {};
    // Runs before each move (a target that moves with the step).
    void (D::*beforeMove)() = {};
    // A contact step's work when the probe meets the target, and what any
    // step does on a move that misses it.
    void (D::*onContact)() = {};
    void (D::*onMiss)() = {};
    // The scene's own part when the tool is put away.
    void (D::*onPutAway)() = {};
    // Where the idle hand leads from the offered icon (no point: to the
    // target as it stands when the tool is offered).
    std::optional<Offset> treatAt{};
};

// A sprite that a touch presses while its flag is set, other than a resting
// tool (the lamp).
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
    // Tested one after the other on every touch, after the resting tools'
    // presses (in tray order) and before the pick-up.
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
    // The surgery whose patient the scene shows (game/core/visits.h): its
    // background is the patient's own where later patients have one.
    const char* surgery = nullptr;
};

}  // namespace kelmora
