#pragma once
// The moves a child makes in a surgery scene, as runner script lines, and
// each scene's steps as a short list of them. Shared by the end-to-end
// tests, the bad-asset sweep and the browser's playthroughs.
//
// Every touch point comes from a dump of the run so far (the runner is
// deterministic, so a Session replays its script to the same state): the
// game's own layout, whatever the artwork's sizes. A step starts with its
// tool offered and input on, and waits until the next tool is offered and
// input is on again.
#include <string>

#include "sim/sim_harness.h"

namespace simtest {

// --- where to touch -------------------------------------------------------------

// The touch on the middle of a tray icon as it is drawn.
Point iconTouch(const Session& s, const std::string& icon);
// The touch on the middle of a node of the selection screen as it is drawn
// (a surgery's icon, the home button).
Point selectionTouch(const Session& s, const std::string& node);
// Where a node is drawn on screen: the point that presses it.
Point onScreen(const Session& s, const std::string& node);
// Where a point of the scene's layer is on screen (the layer is squeezed
// about the screen's centre): the finger point over it.
Point onScreenFromLayer(const Session& s, Point layerPoint);
// The layer's point under a finger on screen: the inverse.
Point layerPointUnder(const Session& s, Point screenPoint);
// The finger point that puts a probe held at `probeOffset` from the finger
// (in the layer's space, which the held tool, the probe and the patient
// share) with its centre at `probeAt`.
Point fingerFor(const Session& s, Point probeAt, Point probeOffset);
// The finger point that brings a probe held at `probeOffset` from the finger
// onto the centre of the target's box (both in the same parent space, as in
// every surgery scene). The harness's fingerOnto(s, target) does the same
// for the tool held now, at the offset read from the game.
Point fingerOnto(const Session& s, const std::string& target, Point probeOffset);
// A finger point that keeps the held tool's probe well clear of the target.
Point fingerAwayFrom(const Session& s, const std::string& target);
// Whether a node is drawn wholly right of the screen (where used tools go).
bool offScreen(const Session& s, const std::string& node);

// --- the moves ------------------------------------------------------------------

// Puts the finger down on a tray icon; it stays down.
Session& pickUp(Session& s, const std::string& icon);
// Moves the finger so that the held tool's probe lands on the target's centre.
Session& dragOnto(Session& s, const std::string& target);
// Where the finger comes off after a drag onto a target.
enum class Lift {
    There,      // on the target
    Elsewhere,  // at a corner of the screen: a contact locks input, so the game drops it
    Never,      // the finger stays down
};
// Picks a tool up and brings its probe onto the target.
void bringOnto(Session& s, const std::string& icon, const std::string& target, Lift lift);
// Taps a sprite where it is drawn (a resting tool, the lamp).
Session& press(Session& s, const std::string& node);
// With a tool held: `moves` moves with its probe on the target's centre,
// alternating between two points a unit apart so that every move moves.
void rub(Session& s, const std::string& target, int moves);
// Picks a tool up and rubs the target with it `moves` times.
void rubWith(Session& s, const std::string& icon, const std::string& target, int moves, Lift lift);
// Picks a tool up and moves its probe onto spots[1] .. spots[count] in turn,
// one move each; the finger stays down.
void treatSpots(Session& s, const std::string& icon, const std::string& spots, int count);
// The resting sprite `held` of a tool that rests until pressed, laid on by a
// contact `nudge` away from the target's centre (the finger then lifted
// elsewhere and the contact's pause waited out): for tests that a tool rests
// at its own place wherever its probe met the target.
Json restAfterContactAt(Session s, const std::string& icon, const std::string& held, Point nudge);

// --- each scene's steps ---------------------------------------------------------

// The front view of the eye and lips surgeries is one procedure in the game,
// with what differs given as data; so are its steps here.
struct FrontView {
    const char* scene;
    Lift lift;             // where the finger comes off after bringing a tool
    double markPause;      // how long the pencil's marking keeps the next tool back
    double lampToCloseUp;  // from the lamp's press to the close-up's tray at rest
};

namespace front {
void wipe(Session& s, const FrontView& v);
void restSyringe(Session& s, const FrontView& v);
void pressSyringe(Session& s, const FrontView& v);  // the resting syringe
void restPencil(Session& s, const FrontView& v);
void pressPencil(Session& s, const FrontView& v);  // the resting pencil
void layTowel(Session& s, const FrontView& v);
// The lamp's press, until the close-up's tray is at rest.
void lampOn(Session& s, const FrontView& v);
// From the tray at rest to the lamp offered.
void playUpToLamp(Session& s, const FrontView& v);
// From the tray at rest to the close-up's tray at rest.
void play(Session& s, const FrontView& v);
}  // namespace front

namespace eye {
constexpr const char* kScene = "Eye_SurgeryView";
// Lamp lit at once, the fade into the close-up and its tray's slide.
inline constexpr FrontView kFront{kScene, Lift::There, 2.1, 4.0};
void waitForPanel(Session& s);
inline void wipe(Session& s) { front::wipe(s, kFront); }
inline void restSyringe(Session& s) { front::restSyringe(s, kFront); }
void inject(Session& s);  // rests the syringe and presses it
inline void restPencil(Session& s) { front::restPencil(s, kFront); }
void mark(Session& s);  // rests the pencil and presses it
inline void layTowel(Session& s) { front::layTowel(s, kFront); }
// From the scene's start to the lamp offered.
void playUpToLamp(Session& s);
inline void lampOn(Session& s) { front::lampOn(s, kFront); }
}  // namespace eye

namespace eyeZoom {
constexpr const char* kScene = "Eye_SurgeryView_ZOOM";
void waitForPanel(Session& s);
void rubIn(Session& s);  // the cotton's fifty rubs on the medicine
void laser(Session& s);
void cream(Session& s);
void cutLashes(Session& s);
// The plate's target moves to the eyelashes when the plate is picked up.
void pickUpPlate(Session& s);
// The last step: the surgery's panel opens at once.
void clearLashes(Session& s);
// From the scene's start to the plate offered.
void playUpToPlate(Session& s);
}  // namespace eyeZoom

namespace face {
constexpr const char* kScene = "Face_SurgeryView";
// The syringe rests on the face and is pressed.
void inject(Session& s);
// One tool over the three spots of a kind, then the completion's pause.
void treatAll(Session& s, const std::string& icon, const std::string& spots);
// From the scene's start to the laser offered (the syringe step done), on
// the generated pack or another asset folder.
Session afterSyringe(const std::string& assets = {});
// The whole surgery, from its tray at rest (or from the scene's start), to
// the open settings panel.
void play(Session& s);
}  // namespace face

namespace lips {
constexpr const char* kScene = "Lips_SurgeryView";
// Lamp lit at 1 s, fade from 2 s for 0.5 s, then the close-up's tray slides in.
inline constexpr FrontView kFront{kScene, Lift::Elsewhere, 2.6, 2.0 + 0.5 + 2.3};
inline void wipe(Session& s) { front::wipe(s, kFront); }
inline void restSyringe(Session& s) { front::restSyringe(s, kFront); }
inline void inject(Session& s) { front::pressSyringe(s, kFront); }  // presses the resting syringe
inline void restPencil(Session& s) { front::restPencil(s, kFront); }
inline void mark(Session& s) { front::pressPencil(s, kFront); }  // presses the resting pencil
inline void layTowel(Session& s) { front::layTowel(s, kFront); }
inline void lampOn(Session& s) { front::lampOn(s, kFront); }
// The whole first scene, from its tray at rest to the close-up's at rest.
inline void play(Session& s) { front::play(s, kFront); }
}  // namespace lips

namespace lipsZoom {
constexpr const char* kScene = "Lips_SurgeryView_ZOOM";
void rubIn(Session& s);  // the cotton's fifty rubs on the medicine
// The knife's target moves to where it cuts with the knife's first move.
void restKnife(Session& s);
void cut(Session& s);  // presses the resting knife
void restSyringe(Session& s);
void inject(Session& s);  // presses the resting syringe
void restNeedle(Session& s);
// One press on the resting needle, then the needle's 1 s move.
void stitch(Session& s);
// From the close-up's tray at rest to just after the fourth stitch's press.
void play(Session& s);
}  // namespace lipsZoom

}  // namespace simtest
