#include "sim/lips_sim_steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace lipstest {

Pt operator+(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
Pt operator-(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }

namespace {
Box fromArray(const Json& a) { return {a[0].get<double>(), a[1].get<double>(), a[2].get<double>(), a[3].get<double>()}; }
std::string num(double v) {
    std::ostringstream s;
    s.precision(4);
    s << std::fixed << v;
    return s.str();
}
}  // namespace

Box box(const Json& node) { return fromArray(node["box"]); }
Box world(const Json& node) { return fromArray(node["world"]); }

Session::Session(std::string firstScene) : scene_(std::move(firstScene)) {}

Session& Session::add(const std::string& lines) {
    script_ += lines;
    if (!script_.empty() && script_.back() != '\n') script_ += '\n';
    return *this;
}

Session& Session::wait(double s) {
    frames_ += std::llround(s * 60);
    return add("wait " + num(s));
}
Session& Session::down(Pt p) { return add("down " + num(p.x) + " " + num(p.y)); }
Session& Session::move(Pt p) { return add("move " + num(p.x) + " " + num(p.y)); }
Session& Session::up(Pt p) { return add("up " + num(p.x) + " " + num(p.y)); }

simtest::Trace Session::run() const { return simtest::runSim(script_, {scene_}); }

Json Session::node(const std::string& name) {
    simtest::Trace t = simtest::runSim(script_ + "dump\n", {scene_});
    const Json* n = t.node(name);
    if (!n) {
        ADD_FAILURE() << "no node '" << name << "' in the dump at the end of:\n" << script_;
        return Json::object({{"box", {0, 0, 0, 0}}, {"world", {0, 0, 0, 0}}, {"x", 0}, {"y", 0}});
    }
    return *n;
}

// The layer is squeezed about the screen centre: screen = origin + layer * scale.
Pt Session::onLayer(const std::string& layerName, Pt at) {
    Json layer = node(layerName);
    Box w = world(layer);
    return {w.x + at.x * layer["sx"].get<double>(), w.y + at.y * layer["sy"].get<double>()};
}

Pt Session::centreOf(const std::string& name) { return world(node(name)).centre(); }

Pt Session::onIcon(const std::string& layerName, const std::string& icon) {
    // The handler adds 44 to the layer point and takes it as a screen point.
    Pt target = world(node(icon)).centre();
    return onLayer(layerName, {target.x, target.y - 44});
}

Pt touchingFrom(int side, Pt target, const Box& t, const Box& p, double overlap) {
    double dx = (t.w + p.w) / 2 - overlap;
    return {target.x + side * dx, target.y};
}

double timeOf(const simtest::Trace& t, const std::string& ev, const std::string& field, const Json& value,
              double fromT) {
    for (auto& e : t.of(ev, fromT))
        if (e.contains(field) && e[field] == value) return e["t"].get<double>();
    return -1;
}

}  // namespace lipstest

namespace lipstest {

void pickUp(Session& s, const char* layer, const char* icon) { s.down(s.onIcon(layer, icon)); }

void dragOnto(Session& s, const char* target, Pt probeOffset) {
    s.move(Session::dragProbeTo(box(s.node(target)).centre(), probeOffset));
}

void press(Session& s, const char* node) { s.tap(s.centreOf(node)); }

namespace {
// A drag that completes on contact: input goes off at once, so the release
// that follows is dropped, as a real finger's would be.
void dragAndLift(Session& s, const char* layer, const char* icon, const char* target, Pt probe) {
    pickUp(s, layer, icon);
    dragOnto(s, target, probe);
    s.up({10, 10});
}
}  // namespace

void lipsWipe(Session& s) {
    dragAndLift(s, kLips, "tissueBoxIcon", "targetMarker", kTissueProbe);
    s.wait(2.6);
}
void lipsPlaceSyringe(Session& s) {
    dragAndLift(s, kLips, "syringeIcon", "targetMarker", kLipsSyringeProbe);
    s.wait(1.3);
}
void lipsInject(Session& s) {
    press(s, "syringeInUse");
    s.wait(2.5);
}
void lipsPlacePencil(Session& s) {
    dragAndLift(s, kLips, "pencilIcon", "targetMarker", kPencilProbe);
    s.wait(1.3);
}
void lipsMark(Session& s) {
    press(s, "pencilInUse");
    s.wait(2.6);
}
void lipsLayTowel(Session& s) {
    dragAndLift(s, kLips, "towelIcon", "targetMarker", kTowelProbe);
    s.wait(1.3);
}
void lipsLampOn(Session& s) {
    press(s, "lampSprite");
    // Lamp lit at 1 s, fade at 2 s for 0.5 s, then the close-up's panel slides in.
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
    Pt c = box(s.node("medicineSprite")).centre();
    // Alternate between two points so that every move really moves.
    for (int i = 0; i < rubs; ++i) s.move(Session::dragProbeTo({c.x + (i % 2), c.y}, kCottonProbe));
}

void zoomRubIn(Session& s) {
    pickUp(s, kZoom, "cottonIcon");
    zoomRub(s, 50);
    s.up({10, 10});
    s.wait(1.3);
}

void zoomPlaceKnife(Session& s) {
    pickUp(s, kZoom, "knifeIcon");
    // The first move takes the target to where the knife cuts; aim at it there.
    s.move({700, 1000});
    dragOnto(s, "targetMarker", kKnifeProbe);
    s.up({10, 10});
    s.wait(1.3);
}
void zoomCut(Session& s) {
    press(s, "knifeInUse");
    s.wait(1.6);
}
void zoomPlaceSyringe(Session& s) {
    dragAndLift(s, kZoom, "syringeIcon", "targetMarker", kZoomSyringeProbe);
    s.wait(1.3);
}
void zoomInject(Session& s) {
    press(s, "syringeInUse");
    s.wait(2.5);
}
void zoomPlaceNeedle(Session& s) {
    dragAndLift(s, kZoom, "threadIcon", "targetMarker", kNeedleProbe);
    s.wait(1.3);
}
void zoomStitch(Session& s) {
    press(s, "needleInUse");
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
    press(s, "needleInUse");
}

}  // namespace lipstest
