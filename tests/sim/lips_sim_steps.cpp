/*
 * Plays the lips scenes by adding touches and waits to a session's script, with each tool or node
 * touch aimed at a place read from the run so far. A node lookup replays the script and returns
 * JSON, its boxes are turned into finger positions through the layer, panel or probe conversions,
 * and the result becomes a down, move or tap. The session is the one shared state, so the steps
 * have to be called in scene order: each relies on its tool being offered by the one before. Their
 * waits carry the game past animations and input locks.
 */
#include "sim/lips_sim_steps.h"

#include <cmath>
#include <sstream>

namespace lipstest {

namespace {
// Expects four numbers in the order x, y, width, height, as both the box and the world entries
// hold them.
Box fromArray(const Json& a) { return {a[0].get<double>(), a[1].get<double>(), a[2].get<double>(), a[3].get<double>()}; }
}  // namespace

Box box(const Json& node) { return fromArray(node["box"]); }
Box world(const Json& node) { return fromArray(node["world"]); }

Session startAt(const char* scene) {
    simtest::RunOptions options;
    options.scene = scene;
    return Session(options);
}

// Works from the script's text without running it. For example, "wait 2.5" is 150 frames and
// "frames 3" adds 3, so the result is 153 / 60 = 2.55 s.
double now(const Session& s) {
    std::istringstream lines(s.script());
    std::string op;
    long long frames = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        double n = 0;
        // Skips entries without a number after the first word, such as "key back"; touches may
        // pass this test but add no time below.
        if (!(words >> op >> n)) continue;
        // Rounded per wait, not on the sum: two waits of 0.01 s are one frame each, while 0.02 s
        // in one piece would also be just one.
        if (op == "wait") frames += std::llround(n * 60);
        if (op == "frames") frames += static_cast<long long>(n);
    }
    return static_cast<double>(frames) / 60;
}

Point onLayer(const Session& s, const char* layer, Point at) {
    Json l = s.node(layer);
    Box w = world(l);
    // Scales the layer point and adds the layer's on-screen corner. With the corner at x 50 and a
    // scale of 0.5, layer x 100 lands on screen x 100.
    return {w.x + at.x * l["sx"].get<double>(), w.y + at.y * l["sy"].get<double>()};
}

Point onIcon(const Session& s, const char* layer, const char* icon) {
    Point c = world(s.node(icon)).centre();
    // The icon's screen centre is used as a layer point on purpose, since the panel compares the
    // two directly. A centre at y 500 needs layer y 456, which is then converted to the screen.
    return onLayer(s, layer, {c.x, c.y - 44});
}

Point touchingFrom(int side, Point target, const Box& t, const Box& p, double overlap) {
    return {target.x + side * ((t.w + p.w) / 2 - overlap), target.y};
}

double timeOf(const Trace& t, const std::string& ev, const std::string& field, const Json& value, double fromT) {
    for (auto& e : t.of(ev, fromT))
        if (e.contains(field) && e[field] == value) return e["t"].get<double>();
    // No event has a negative time, so -1 cannot be mistaken for one.
    return -1;
}

// --- steps ------------------------------------------------------------------

void pickUp(Session& s, const char* layer, const char* icon) { s.down(onIcon(s, layer, icon)); }

void dragOnto(Session& s, const char* target) {
    // Needs a tool in hand, because the offset is that of the held probe. The target's
    // parent-space box is used, not its screen box, to match what fingerFor expects.
    s.move(fingerFor(box(s.node(target)).centre(), heldProbeOffset(s)));
}

void press(Session& s, const char* node) { s.tap(world(s.node(node)).centre()); }

namespace {
// A drag that completes on contact: input goes off at once, so the release
// that follows is dropped, as a real finger's would be.
void dragAndLift(Session& s, const char* layer, const char* icon, const char* target) {
    pickUp(s, layer, icon);
    dragOnto(s, target);
    // The place of the release does not matter, since input is already off.
    s.up({10, 10});
}
}  // namespace

void lipsWipe(Session& s) {
    dragAndLift(s, kLips, "tissueBoxIcon", "targetMarker");
    // Outlasts the wiping, which ends 2.5 s after the contact.
    s.wait(2.6);
}
void lipsPlaceSyringe(Session& s) {
    dragAndLift(s, kLips, "syringeIcon", "targetMarker");
    s.wait(1.3);
}
void lipsInject(Session& s) {
    press(s, "syringeInUse");
    s.wait(2.5);
}
void lipsPlacePencil(Session& s) {
    dragAndLift(s, kLips, "pencilIcon", "targetMarker");
    s.wait(1.3);
}
void lipsMark(Session& s) {
    press(s, "pencilInUse");
    s.wait(2.6);
}
void lipsLayTowel(Session& s) {
    dragAndLift(s, kLips, "towelIcon", "targetMarker");
    s.wait(1.3);
}
void lipsLampOn(Session& s) {
    press(s, "lampSprite");
    // Lamp lit at 1 s, fade from 2 s for 0.5 s, then the close-up's panel slides in.
    s.wait(2.0 + 0.5 + 2.3);
}

void playLipsScene(Session& s) {
    lipsWipe(s);
    lipsPlaceSyringe(s);
    lipsInject(s);
    lipsPlacePencil(s);
    lipsMark(s);
    lipsLayTowel(s);
    lipsLampOn(s);
}

void zoomRub(Session& s, int rubs) {
    Point c = box(s.node("medicineSprite")).centre();
    // Alternate between two points so that every move really moves.
    Point cotton = heldProbeOffset(s);
    for (int i = 0; i < rubs; ++i) s.move(fingerFor({c.x + (i % 2), c.y}, cotton));
}

void zoomRubIn(Session& s) {
    pickUp(s, kZoom, "cottonIcon");
    // 49 rubs of 5 bring the medicine from 0 to 245, and the 50th finds 245 and completes the
    // step.
    zoomRub(s, 50);
    s.up({10, 10});
    s.wait(1.3);
}

void zoomPlaceKnife(Session& s) {
    pickUp(s, kZoom, "knifeIcon");
    // The first move takes the target to where the knife cuts; then aim at it there.
    s.move({700, 1000});
    dragOnto(s, "targetMarker");
    s.up({10, 10});
    s.wait(1.3);
}
void zoomCut(Session& s) {
    press(s, "knifeInUse");
    s.wait(1.6);
}
void zoomPlaceSyringe(Session& s) {
    dragAndLift(s, kZoom, "syringeIcon", "targetMarker");
    s.wait(1.3);
}
void zoomInject(Session& s) {
    press(s, "syringeInUse");
    s.wait(2.5);
}
void zoomPlaceNeedle(Session& s) {
    dragAndLift(s, kZoom, "threadIcon", "targetMarker");
    s.wait(1.3);
}
void zoomStitch(Session& s) {
    press(s, "needleInUse");
    // Also outlasts the 0.8 s after a stitch in which a press is dropped.
    s.wait(1.1);
}

void playCloseUp(Session& s) {
    zoomRubIn(s);
    zoomPlaceKnife(s);
    zoomCut(s);
    zoomPlaceSyringe(s);
    zoomInject(s);
    zoomPlaceNeedle(s);
    for (int i = 0; i < 3; ++i) zoomStitch(s);
    // No wait follows the fourth press, so a caller can time what comes after it from the end of
    // the script.
    press(s, "needleInUse");
}

}  // namespace lipstest
