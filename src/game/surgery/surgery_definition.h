#pragma once
// The shape of a surgery scene's definition: what the frame (surgery_scene.h)
// reads to build and play a scene. A scene class D gives one SurgeryTable<D>
// from its static table(): its artwork, its tools in tray order with how each
// follows the finger, what it must meet and the kind of step it plays,
// how each step ends and what follows it, and the named hooks (member
// functions of D) for what the scene does itself.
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

// How a step is played.
enum class StepKind {
    Contact,        // the tool's probe meets the target: the scene's onContact
    RestThenPress,  // the tool lies on the patient until pressed (`rest`)
    Rub,            // every move in contact is a rub, until enough (`rub`)
    Spots,          // every move treats one of several spots (`spots`)
    PressInPlace,   // not picked up: pressed where it stands once armed (`press`; the lamp)
};

// A tool that rests on the patient until pressed: the flag set while it
// rests, where it rests, where the pointer then points (no point: at the
// target), the scene's part of each press, and how many presses the step
// takes (the stitches: one each).
template <class D>
struct RestStep {
    bool D::*placed = {};
    Offset at{};
    std::optional<Offset> pointAt{};
    void (D::*press)() = {};
    int presses = 1;
};

// A thing pressed where it stands (the row's icon, not on the tray): the
// flag that arms it and the scene's part of the press.
template <class D>
struct PressStep {
    bool D::*armed = {};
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
    // The scene's own part once the rubbing is done.
    void (D::*onDone)() = {};
};

// A tool that treats several spots, one per move: it treats a spot the
// tool before it left (at stage `becomes` - 1), which then shows the stage
// as opacity 255 less the stage, takes `artwork` (if any) and fades out
// (with `fadesOut`). Each spot has a pointer over it while the tool is held.
// When every spot is at `becomes` the step is over; the tray turns to its
// second page with `turnsTrayPage`.
template <class D>
struct SpotStep {
    SpotSprites D::*spots = {};
    SpotSprites D::*pointers = {};
    SpotProgress D::*progress = {};
    int becomes = 1;
    const char* artwork = nullptr;
    bool fadesOut = false;
    const char* sound = nullptr;
    bool turnsTrayPage = false;
};

// What follows a step.
enum class Follows {
    NextRow,      // the tool of the row below is offered; after the last row, the surgery is over
    CloseUp,      // nothing is offered: the scene leads into its close-up itself (the lamp)
    SurgeryOver,  // the last step, wherever its row stands
};

// The celebration burst and praise (`partice`) that end a step: none, at
// once, or that many seconds later (0: on the next frame).
struct Burst {
    enum When { None, AtOnce, After };
    When when = None;
    float seconds = 0;
};
inline constexpr Burst burstAtOnce() { return {Burst::AtOnce, 0}; }
inline constexpr Burst burstAfter(float seconds) { return {Burst::After, seconds}; }

// How a step ends, played by the frame: at the contact, the press or the
// last rub or spot, first input goes off (for `inputPause` seconds, or with
// `holdsInput` until the tool has left the patient, or the scene goes), the
// pointer hides and the tray dims; then the scene's own part plays; then
// the burst and praise, and what follows. The next tool is offered at once,
// or with `offerWhenToolLeaves` when the scene's motion of the used tool
// ends in the frame's toolHasLeft(). A step pressed more than once settles
// at every press and finishes at the last. Whatever else every step ends
// with belongs here, as a field.
struct StepEnd {
    Follows follows = Follows::NextRow;
    float inputPause = 1.2f;
    bool holdsInput = false;
    bool offerWhenToolLeaves = false;
    bool hidesPointer = true;
    bool dimsTray = true;
    Burst burst{};
};

// One step of a surgery, in tray order: its icon on the tray, the sprite
// the finger drags, how that sprite and the probe follow the finger, what
// the probe must meet, the kind of step it plays, the scene's hooks and how
// the step ends. Its number (selectedTool while held) is its place in the
// table plus one.
template <class D>
struct ToolStep {
    kel::Sprite* D::*icon = {};
    kel::Sprite* D::*held = {};
    Offset heldOffset{};
    Offset probeOffset{};
    // What the probe must meet (null: the frame's targetMarker); a spot
    // step meets its spots instead.
    kel::Sprite* D::*target = {};
    StepKind kind = StepKind::Contact;
    // The fields of the kind (the others stay empty).
    RestStep<D> rest{};
    RubStep<D> rub{};
    SpotStep<D> spots{};
    PressStep<D> press{};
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
    // A contact step's own work when the probe meets the target; what it
    // sets off at that instant, before input goes off, is `onMeet`'s.
    void (D::*onMeet)() = {};
    void (D::*onContact)() = {};
    // The scene's own part when the tool is put away.
    void (D::*onPutAway)() = {};
    // Where the idle hand leads from the offered icon (no point: to the
    // target as it stands when the tool is offered).
    std::optional<Offset> treatAt{};
    StepEnd end{};
};

// What differs from one surgery scene class to the next.
template <class D>
struct SurgeryTable {
    const char* className;
    // The global the game names this scene's settings panel by (null: none;
    // the scene keeps its panel itself either way).
    Setting_Playarea** panelGlobal = nullptr;
    const char* backgroundArtwork;
    // The steps in tray order; a touch picks up the first offered tool it
    // is on. The first is offered as the scene starts; Tool_Desable dims
    // every row's icon.
    std::vector<ToolStep<D>> tools;
    // Every pick-up dims the whole tray (the held tool's icon included).
    bool pickUpDimsTray = false;
    // The scene's looping tool sound, stopped by stop_sound (null: none).
    unsigned D::*loopingSoundId = nullptr;
    // Where GoTo_Zoom leads, by its registry entry (none: the scene has no
    // close-up).
    std::optional<Screen> zoomScreen = std::nullopt;
    // The eye close-up silences its looping tool sound whenever it offers a tool.
    bool toolEffectStopsLoop = false;
    // Once the surgery is over, the settings panel opens after this long.
    float panelOpensAfter = 0;
    // Runs when the surgery is over (the finale).
    void (D::*onFinished)() = nullptr;
    // The release's log line gives the point as the view reports it turned
    // back into screen space, rather than the touch's own location.
    bool logsViewPoint = false;
    // The surgery whose patient the scene shows (game/core/visits.h): its
    // background is the patient's own where later patients have one.
    const char* surgery = nullptr;
};

}  // namespace kelmora
