#pragma once
// Builds kelmora-sim scripts for the eye surgery tests. Touch points are
// computed from the dumps of the run so far (the game is deterministic, so
// a script prefix replays to the same state), which keeps the tests valid
// for any artwork size: every tap aims at the centre of a box.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "sim/sim_harness.h"

namespace eyetest {

using simtest::Json;
using simtest::Trace;

using Pt = simtest::Point;

constexpr double kFrame = 1.0 / 60.0;
// Timings in the trace are whole frames; allow a frame and a bit.
constexpr double kSlack = 0.025;

// Stands in for a node a dump lacks, so that a failing test reports instead of crashing.
inline const Json& missingNode() {
    static const Json empty = {{"x", 0.0}, {"y", 0.0}, {"sx", 1.0}, {"sy", 1.0}, {"opacity", -1},
                               {"visible", false}, {"image", nullptr}, {"actions", 0}, {"parent", nullptr},
                               {"box", {0, 0, 0, 0}}, {"world", {0, 0, 0, 0}}};
    return empty;
}

// The node of that name in the first dump taken at or after time t.
inline const Json& nodeAt(const Trace& trace, double t, const std::string& name) {
    // The trace's own events: Trace::of hands out copies.
    for (const Json& d : trace.events) {
        if (d["ev"] != "dump" || d["t"].get<double>() < t - 1e-9) continue;
        for (const Json& n : d["nodes"])
            if (n["name"] == name) return n;
    }
    ADD_FAILURE() << "no dump with a node named " << name << " at or after " << t << " s";
    return missingNode();
}

inline Pt centreOf(const Json& box) {
    return {box[0].get<double>() + box[2].get<double>() / 2, box[1].get<double>() + box[3].get<double>() / 2};
}

// Time of the first event of a kind (with field == value) at or after t; -1 if none.
inline double firstTime(const Trace& trace, const std::string& ev, double from, const std::string& field = "",
                        const Json& value = nullptr) {
    for (const Json& e : trace.of(ev, from))
        if (field.empty() || (e.contains(field) && e[field] == value)) return e["t"].get<double>();
    return -1;
}

// simtest::Session with the eye tests' ways of finding where to touch.
class Session : public simtest::Session {
public:
    explicit Session(std::string scene) : simtest::Session(simtest::RunOptions(std::move(scene))) {}

    // The run so far, ending in a dump of the current state. A reference
    // into it is only good until the next command.
    const Trace& now() const { return look(); }
    double time() const { return (*now().lastDump())["t"].get<double>(); }

    const Json& node(const std::string& name) const {
        const Json* n = now().node(name);
        if (!n) {
            ADD_FAILURE() << "no node named " << name << " in the dump at " << time() << " s";
            return missingNode();
        }
        return *n;
    }
    // Box centre in the node's parent space (where drag positions live).
    Pt centre(const std::string& name) const { return centreOf(node(name)["box"]); }
    // Where the node is drawn on screen.
    Pt onScreen(const std::string& name) const { return centreOf(node(name)["world"]); }

    // Screen y of a point given in the surgery layer's own coordinates: the
    // layer is squeezed vertically about its centre on tall screens.
    double screenY(double layerY) const {
        const Json& layer = node(layerName());
        double pivot = centreOf(layer["box"]).y, sy = layer["sy"].get<double>();
        return pivot + (layerY - pivot) * sy;
    }

    // A touch that the surgery scenes read as landing on a tool panel icon:
    // their panel point adds 44 to the layer point before converting it.
    Pt panelTouch(const std::string& icon) const {
        Pt drawn = onScreen(icon);
        return {drawn.x, screenY(drawn.y - 44)};
    }
    // A touch on a sprite pressed where it is drawn (the resting tools, the lamp).
    Pt pressTouch(const std::string& name) const { return onScreen(name); }
    // The finger point that brings a probe, which follows the finger at
    // `probeOffset`, onto the centre of the target's box.
    Pt dragOnto(const std::string& target, Pt probeOffset) const {
        Pt c = centre(target);
        return {c.x - probeOffset.x, c.y - probeOffset.y};
    }
    // The same for the held tool's probe, at the offset the game gives it.
    Pt dragOnto(const std::string& target) const { return dragOnto(target, simtest::heldProbeOffset(*this)); }
    // A finger point that keeps the held tool's probe well clear of the target.
    Pt dragAwayFrom(const std::string& target) const {
        Pt on = dragOnto(target);
        return {on.x, on.y - 380};
    }

private:
    std::string layerName() const {
        const Json* d = now().lastDump();
        return d ? (*d)["scene"].get<std::string>() : std::string();
    }
};

// Drags a tool from its icon onto its target and lifts the finger there.
inline void dragToolOnto(Session& s, const std::string& icon, const std::string& target) {
    s.down(s.panelTouch(icon));
    Pt to = s.dragOnto(target);
    s.move(to).up(to);
}

// --- the eye scene's steps, each waiting until the next tool is offered -----

inline void waitForPanel(Session& s) { s.wait(2.1); }

inline void wipeWithTissue(Session& s) {
    dragToolOnto(s, "tissueBoxIcon", "targetMarker");
    s.wait(2.6);
}

inline void restSyringe(Session& s) {
    dragToolOnto(s, "syringeIcon", "targetMarker");
    s.wait(1.3);
}

inline void injectWithSyringe(Session& s) {
    restSyringe(s);
    s.tap(s.pressTouch("syringeInUse")).wait(2.5);
}

inline void restPencil(Session& s) {
    dragToolOnto(s, "pencilIcon", "targetMarker");
    s.wait(1.3);
}

inline void markWithPencil(Session& s) {
    restPencil(s);
    s.tap(s.pressTouch("pencilInUse")).wait(2.1);
}

inline void layTowel(Session& s) {
    dragToolOnto(s, "towelIcon", "targetMarker");
    s.wait(1.3);
}

inline void playEyeSceneUpToLamp(Session& s) {
    waitForPanel(s);
    wipeWithTissue(s);
    injectWithSyringe(s);
    markWithPencil(s);
    layTowel(s);
}

// --- the close-up's steps -----------------------------------------------------

// Rubs the cotton on the medicine with `moves` moves in contact, keeping the
// finger down. Alternates between two points a unit apart, so that every
// move really moves.
inline void rubCotton(Session& s, int moves) {
    Pt on = s.dragOnto("medicineSprite");
    for (int i = 0; i < moves; ++i) s.move({on.x + (i % 2), on.y});
}

inline void rubInMedicine(Session& s) {
    Pt from = s.panelTouch("cottonIcon");
    s.down(from);
    Pt on = s.dragOnto("medicineSprite");
    rubCotton(s, 50);
    s.up(on).wait(1.3);
}

inline void laserEye(Session& s) {
    dragToolOnto(s, "laserIcon", "targetMarker");
    s.wait(2.5);
}

inline void applyCream(Session& s) {
    dragToolOnto(s, "creamTubeIcon", "targetMarker");
    s.wait(2.5);
}

inline void cutLashes(Session& s) {
    dragToolOnto(s, "scissorsIcon", "targetMarker");
    s.wait(2.2);
}

// The plate's target moves to the eyelashes when the plate is picked up.
inline void pickUpPlate(Session& s) { s.down(s.panelTouch("plateIcon")); }

inline void clearLashes(Session& s) {
    pickUpPlate(s);
    Pt to = s.dragOnto("targetMarker");
    s.move(to).up(to);
}

inline void playCloseUpUpToPlate(Session& s) {
    s.wait(2.1);
    rubInMedicine(s);
    laserEye(s);
    applyCream(s);
    cutLashes(s);
}

}  // namespace eyetest
