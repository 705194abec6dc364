#pragma once
// Shared by the lips surgery tests: the touch points that reach a node
// through each handler's conversions, and the steps of both lips scenes.
//
// Every point comes from a dump of the run so far (simtest::Session replays
// the script; the runner is deterministic), so the scripts hold for any
// artwork size.
#include <string>

#include "sim/sim_harness.h"

namespace lipstest {

using simtest::Json;
using simtest::Point;
using simtest::Session;
using simtest::Trace;

constexpr const char* kLips = "Lips_SurgeryView";
constexpr const char* kZoom = "Lips_SurgeryView_ZOOM";
constexpr double kFrame = 1.0 / 60;

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    Point centre() const { return {x + w / 2, y + h / 2}; }
};
Box box(const Json& node);    // in the node's parent space
Box world(const Json& node);  // on screen

// A session that starts on the named screen.
Session startAt(const char* scene);
// Game time at the end of a session's script (waits are whole frames).
double now(const Session& s);

// Screen point whose layer point is `at` (the surgery layer is squeezed
// about the screen centre).
Point onLayer(const Session& s, const char* layer, Point at);
// Screen point whose panel point (the layer point 44 higher, taken as a
// screen point) is the icon's centre.
Point onIcon(const Session& s, const char* layer, const char* icon);
// Finger position of a move that puts the probe, held at `probeOffset` from
// the finger, with its centre at `probeAt` (in the probe's parent space).
inline Point fingerFor(Point probeAt, Point probeOffset) {
    return {probeAt.x - probeOffset.x, probeAt.y - probeOffset.y};
}
// Probe centre whose box just overlaps (by `overlap`) a target box centred
// at `target`, coming from its left (side -1) or its right (+1).
Point touchingFrom(int side, Point target, const Box& targetBox, const Box& probeBox, double overlap = 1);

// Time of the first event of a kind with field == value at or after fromT; -1 if none.
double timeOf(const Trace& t, const std::string& ev, const std::string& field, const Json& value, double fromT = -1);

// --- the steps of the two lips scenes -----------------------------------------
// Each step starts with its tool offered and input on, and waits until the
// next tool is offered and input is on again (for the lamp: until the
// close-up's tool panel is at rest).

// Where the probe sits relative to the finger while a tool is held, as the
// game places it.
using simtest::heldProbeOffset;

// Puts the finger down on an icon (it stays down).
void pickUp(Session& s, const char* layer, const char* icon);
// Moves the finger so that the held tool's probe centre lands on the centre of `target`.
void dragOnto(Session& s, const char* target);
// Taps a node at its on-screen centre.
void press(Session& s, const char* node);

void lipsWipe(Session& s);
void lipsPlaceSyringe(Session& s);
void lipsInject(Session& s);
void lipsPlacePencil(Session& s);
void lipsMark(Session& s);
void lipsLayTowel(Session& s);
void lipsLampOn(Session& s);
// The whole first scene, from its panel at rest to the close-up's at rest.
void playLipsScene(Session& s);

// With the cotton held: `rubs` moves on the medicine's centre.
void zoomRub(Session& s, int rubs);
void zoomRubIn(Session& s);
void zoomPlaceKnife(Session& s);
void zoomCut(Session& s);
void zoomPlaceSyringe(Session& s);
void zoomInject(Session& s);
void zoomPlaceNeedle(Session& s);
// One press on the resting needle, then the needle's 1 s move.
void zoomStitch(Session& s);
// From the close-up's panel at rest to just after the fourth stitch's press.
void playCloseUp(Session& s);

}  // namespace lipstest
