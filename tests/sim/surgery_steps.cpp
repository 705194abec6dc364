/*
 * Turns names of icons and targets into touch lines of a Session's script: the place helpers read
 * coordinates from the session's current dump, the moves append downs, moves and ups at them, and
 * the scene namespaces string moves and waits into steps. Targets and probe offsets are in the
 * scene layer's space, touches in the screen's, and fingerFor crosses from one to the other. The
 * script in the session is the only state carried between steps, so they must be called in the
 * scene's order, each lookup seeing what the lines before it led to.
 */
#include "sim/surgery_steps.h"

namespace simtest {

// --- where to touch -------------------------------------------------------------

namespace {
// A point on nothing, where a dropped release goes.
constexpr Point kCorner{10, 10};

// The scene's own layer: the node named after the scene in the dump.
Json sceneLayer(const Session& s) {
    const Json* d = s.look().lastDump();
    return s.node(d ? (*d)["scene"].get<std::string>() : std::string());
}
}  // namespace

Point iconTouch(const Session& s, const std::string& icon) { return onScreen(s, icon); }

Point selectionTouch(const Session& s, const std::string& node) { return onScreen(s, node); }

Point onScreenFromLayer(const Session& s, Point p) {
    Json layer = sceneLayer(s);
    Box w = world(layer);
    // Scale first, then shift: with the layer's corner at x = -50 and sx = 0.8, layer x 100 is
    // screen x 30. layerPointUnder undoes it in reverse order, (30 + 50) / 0.8 = 100.
    return {w.x + p.x * layer["sx"].get<double>(), w.y + p.y * layer["sy"].get<double>()};
}

Point layerPointUnder(const Session& s, Point p) {
    Json layer = sceneLayer(s);
    Box w = world(layer);
    return {(p.x - w.x) / layer["sx"].get<double>(), (p.y - w.y) / layer["sy"].get<double>()};
}

Point fingerFor(const Session& s, Point probeAt, Point probeOffset) {
    // The offset is in layer units, so it comes off before the scaling. A probe wanted at (300,
    // 400) and held at (20, -30) needs the finger over layer point (280, 430).
    return onScreenFromLayer(s, {probeAt.x - probeOffset.x, probeAt.y - probeOffset.y});
}

Point onScreen(const Session& s, const std::string& node) { return worldCentre(s.node(node)); }

Point fingerOnto(const Session& s, const std::string& target, Point probeOffset) {
    return fingerFor(s, boxCentre(s.node(target)), probeOffset);
}

bool offScreen(const Session& s, const std::string& node) {
    Box drawn = world(s.node(node)), screen = world(sceneLayer(s));
    // Only the right side counts: a node whose left edge just touches the screen's right edge is
    // off, one beyond the left edge is not.
    return drawn.x >= screen.x + screen.w;
}

Point fingerAwayFrom(const Session& s, const std::string& target) {
    Point on = fingerOnto(s, target);
    // y grows upwards, so this is 380 screen units below the contact point. A tool must already be
    // held, as fingerOnto needs its probe.
    return {on.x, on.y - 380};
}

// --- the moves ------------------------------------------------------------------

Session& pickUp(Session& s, const std::string& icon) { return s.down(iconTouch(s, icon)); }

Session& dragOnto(Session& s, const std::string& target) { return s.move(fingerOnto(s, target)); }

namespace {
// `there` is read only for Lift::There; Lift::Never adds no line at all.
void lift(Session& s, Lift how, Point there) {
    if (how == Lift::There) s.up(there);
    if (how == Lift::Elsewhere) s.up(kCorner);
}
}  // namespace

void bringOnto(Session& s, const std::string& icon, const std::string& target, Lift how) {
    pickUp(s, icon);
    // Worked out after the pick-up, which gives fingerOnto its held tool and may itself move the
    // target, and before the move, so that the release needs no second lookup once contact has
    // been made.
    Point to = fingerOnto(s, target);
    s.move(to);
    lift(s, how, to);
}

Session& press(Session& s, const std::string& node) { return s.tap(onScreen(s, node)); }

// The session is taken by value, so the contact is played on a copy and the caller's script stays
// as it was.
Json restAfterContactAt(Session s, const std::string& icon, const std::string& held, Point nudge) {
    pickUp(s, icon);
    Point on = fingerOnto(s, "targetMarker");
    s.move({on.x + nudge.x, on.y + nudge.y});
    lift(s, Lift::Elsewhere, {});
    return s.wait(1.3).node(held);
}

void rub(Session& s, const std::string& target, int moves) {
    Point on = fingerOnto(s, target);
    // The target is looked up once, so all moves swing between x and x + 1 around that first
    // reading, even if the target shifts meanwhile.
    for (int i = 0; i < moves; ++i) s.move({on.x + (i % 2), on.y});
}

void rubWith(Session& s, const std::string& icon, const std::string& target, int moves, Lift how) {
    pickUp(s, icon);
    Point on = how == Lift::There ? fingerOnto(s, target) : Point{};
    rub(s, target, moves);
    lift(s, how, on);
}

void treatSpots(Session& s, const std::string& icon, const std::string& spots, int count) {
    pickUp(s, icon);
    // Spots are numbered from 1, and each is looked up afresh after the move onto the one before.
    for (int i = 1; i <= count; ++i) dragOnto(s, spots + "[" + std::to_string(i) + "]");
}

// --- each scene's steps ---------------------------------------------------------
// The waits are how long each step keeps the next tool back or input off.

namespace front {
void wipe(Session& s, const FrontView& v) {
    bringOnto(s, "tissueBoxIcon", "targetMarker", v.lift);
    s.wait(2.6);
}
void restSyringe(Session& s, const FrontView& v) {
    bringOnto(s, "syringeIcon", "targetMarker", v.lift);
    s.wait(1.3);
}
void pressSyringe(Session& s, const FrontView&) {
    press(s, "syringeInUse");
    s.wait(2.5);
}
void restPencil(Session& s, const FrontView& v) {
    bringOnto(s, "pencilIcon", "targetMarker", v.lift);
    s.wait(1.3);
}
void pressPencil(Session& s, const FrontView& v) {
    press(s, "pencilInUse");
    s.wait(v.markPause);
}
void layTowel(Session& s, const FrontView& v) {
    bringOnto(s, "towelIcon", "targetMarker", v.lift);
    s.wait(1.3);
}
void lampOn(Session& s, const FrontView& v) {
    press(s, "lampSprite");
    s.wait(v.lampToCloseUp);
}
void playUpToLamp(Session& s, const FrontView& v) {
    wipe(s, v);
    restSyringe(s, v);
    pressSyringe(s, v);
    restPencil(s, v);
    pressPencil(s, v);
    layTowel(s, v);
}
void play(Session& s, const FrontView& v) {
    playUpToLamp(s, v);
    lampOn(s, v);
}
}  // namespace front

namespace eye {
void waitForPanel(Session& s) { s.wait(2.1); }
// Rests and presses in one call, as face::inject does; the inject steps of the two lips scenes
// only press a syringe already resting.
void inject(Session& s) {
    restSyringe(s);
    front::pressSyringe(s, kFront);
}
void mark(Session& s) {
    restPencil(s);
    front::pressPencil(s, kFront);
}
void playUpToLamp(Session& s) {
    waitForPanel(s);
    front::playUpToLamp(s, kFront);
}
}  // namespace eye

namespace eyeZoom {
void waitForPanel(Session& s) { s.wait(2.1); }
void rubIn(Session& s) {
    rubWith(s, "cottonIcon", "medicineSprite", 50, Lift::There);
    s.wait(1.3);
}
void laser(Session& s) {
    bringOnto(s, "laserIcon", "targetMarker", Lift::There);
    s.wait(2.5);
}
void cream(Session& s) {
    bringOnto(s, "creamTubeIcon", "targetMarker", Lift::There);
    s.wait(2.5);
}
void cutLashes(Session& s) {
    bringOnto(s, "scissorsIcon", "targetMarker", Lift::There);
    s.wait(2.2);
}
void pickUpPlate(Session& s) { pickUp(s, "plateIcon"); }
// Picks the plate up itself, so it starts from the plate on offer and does not carry on from
// pickUpPlate.
void clearLashes(Session& s) { bringOnto(s, "plateIcon", "targetMarker", Lift::There); }
void playUpToPlate(Session& s) {
    waitForPanel(s);
    rubIn(s);
    laser(s);
    cream(s);
    cutLashes(s);
}
}  // namespace eyeZoom

namespace face {
void inject(Session& s) {
    bringOnto(s, "syringeIcon", "targetMarker", Lift::Never);
    s.wait(1.3);
    press(s, "syringeInUse");
    s.wait(2.5);
}
void treatAll(Session& s, const std::string& icon, const std::string& spots) {
    // No up is added after the third spot; the next tool's pickUp simply adds another down.
    treatSpots(s, icon, spots, 3);
    s.wait(1.3);
}
Session afterSyringe(const std::string& assets) {
    RunOptions options(kScene);
    options.assets = assets;
    Session s(options);
    s.wait(2.2);
    inject(s);
    return s;
}
void play(Session& s) {
    inject(s);
    treatAll(s, "laserIcon", "laserSpots");
    treatAll(s, "creamIcon", "laserSpots");
    s.wait(1.0);  // the second page slides in
    treatAll(s, "pimpleRemoverIcon", "pimples");
    treatAll(s, "budsIcon", "pimples");
    s.wait(1.5);
}
}  // namespace face

namespace lipsZoom {
void rubIn(Session& s) {
    rubWith(s, "cottonIcon", "medicineSprite", 50, Lift::Elsewhere);
    s.wait(1.3);
}
void restKnife(Session& s) {
    // bringOnto would aim before the first move, while the target is still at its old place; here
    // dragOnto looks it up after that move.
    pickUp(s, "knifeIcon");
    s.move({700, 1000});  // any first move takes the target to where the knife cuts
    dragOnto(s, "targetMarker");
    lift(s, Lift::Elsewhere, {});
    s.wait(1.3);
}
void cut(Session& s) {
    press(s, "knifeInUse");
    s.wait(1.6);
}
void restSyringe(Session& s) {
    bringOnto(s, "syringeIcon", "targetMarker", Lift::Elsewhere);
    s.wait(1.3);
}
void inject(Session& s) {
    press(s, "syringeInUse");
    s.wait(2.5);
}
void restNeedle(Session& s) {
    bringOnto(s, "threadIcon", "targetMarker", Lift::Elsewhere);
    s.wait(1.3);
}
void stitch(Session& s) {
    press(s, "needleInUse");
    s.wait(1.1);
}
void play(Session& s) {
    rubIn(s);
    restKnife(s);
    cut(s);
    restSyringe(s);
    inject(s);
    restNeedle(s);
    for (int i = 0; i < 3; ++i) stitch(s);
    // Pressed without stitch's 1.1 s wait, so the caller gets the session at the moment of the
    // fourth press.
    press(s, "needleInUse");
}
}  // namespace lipsZoom

}  // namespace simtest
