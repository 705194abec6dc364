#pragma once
// Shared by the lips surgery tests: a script that grows step by step, and
// the touch points that reach a node through each handler's conversions.
//
// Every point is computed from a dump of the run so far (the runner is
// deterministic), so the scripts hold for any artwork size.
#include <string>

#include "sim/sim_harness.h"

namespace lipstest {

using simtest::Json;

struct Pt {
    double x = 0, y = 0;
};
Pt operator+(Pt a, Pt b);
Pt operator-(Pt a, Pt b);

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    Pt centre() const { return {x + w / 2, y + h / 2}; }
};
Box box(const Json& node);    // in the node's parent space
Box world(const Json& node);  // on screen

class Session {
public:
    explicit Session(std::string firstScene);

    // Raw commands and their common shapes; all return *this to chain.
    Session& add(const std::string& lines);
    Session& wait(double seconds);
    Session& down(Pt p);
    Session& move(Pt p);
    Session& up(Pt p);
    Session& tap(Pt p) { return down(p).up(p); }

    // Runs the script so far with a dump at its end and returns one node of
    // it (fails the test if the node is missing).
    Json node(const std::string& name);
    simtest::Trace run() const;
    const std::string& script() const { return script_; }
    // Game time at the end of the script so far (waits are whole frames).
    double now() const { return static_cast<double>(frames_) / 60.0; }

    // Screen point whose layer point is inside `node` at `at` (in its
    // parent's space, which for every node here is the layer's).
    Pt onLayer(const std::string& layerName, Pt at);
    // Screen point of a node's on-screen centre (for the presses on tools
    // resting over the patient, tested against the layer point).
    Pt centreOf(const std::string& name);
    // Screen point whose panel point (layer point + 44 up, as a screen
    // point) is at the icon's centre.
    Pt onIcon(const std::string& layerName, const std::string& icon);
    // Screen point of a move that puts the probe, held at `probeOffset` from
    // the finger, with its centre at `probeAt` (parent space).
    static Pt dragProbeTo(Pt probeAt, Pt probeOffset) { return probeAt - probeOffset; }

private:
    std::string scene_;
    std::string script_;
    long long frames_ = 0;
};

// The probe centre that just touches (overlaps by `overlap`) a box of the
// given size centred at `target`, from its left (side -1) or right (+1).
Pt touchingFrom(int side, Pt target, const Box& targetBox, const Box& probeBox, double overlap = 1);

// Time of the first event of a kind with field == value, or -1.
double timeOf(const simtest::Trace& t, const std::string& ev, const std::string& field, const Json& value,
              double fromT = -1);

// --- the steps of the two lips scenes -----------------------------------------
// Each step starts with its tool offered and input on, and waits until the
// next tool is offered and input is on again (or, for the lamp, until the
// close-up's tool panel is at rest).

constexpr const char* kLips = "Lips_SurgeryView";
constexpr const char* kZoom = "Lips_SurgeryView_ZOOM";

// Where the probe sits relative to the finger while each tool is dragged.
constexpr Pt kTissueProbe{0, 0}, kLipsSyringeProbe{270, -50}, kPencilProbe{30, -160}, kTowelProbe{20, 50};
constexpr Pt kCottonProbe{0, 0}, kKnifeProbe{120, -300}, kZoomSyringeProbe{270, -50}, kNeedleProbe{-100, -70};

// Puts the finger down on an icon (it stays down).
void pickUp(Session& s, const char* layer, const char* icon);
// Moves the finger so that the probe's centre lands on the centre of `target`.
void dragOnto(Session& s, const char* target, Pt probeOffset);
// Taps a node at its on-screen centre.
void press(Session& s, const char* node);

void lipsWipe(Session& s);
void lipsPlaceSyringe(Session& s);
void lipsInject(Session& s);
void lipsPlacePencil(Session& s);
void lipsMark(Session& s);
void lipsLayTowel(Session& s);
void lipsLampOn(Session& s);
// The whole first scene, from its start to the close-up at rest.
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
// From the close-up's start to just after the fourth stitch's press.
void playCloseUp(Session& s);

}  // namespace lipstest
