// The hints a child who cannot read follows: the idle hand, the held tool
// drawn over the tray with a glow on its working end, and the pointer at
// every step.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "sim/surgery_steps.h"

namespace simtest {
namespace {

// The hand waits this long without a touch, glides for this long each way
// and rests this long on the place to treat.
constexpr double kIdle = 4.0, kGlide = 1.2, kRest = 0.5;
// The z a held sprite must have while it hangs from the scene. Its glow is expected one lower, at
// 39, so that it shows as a halo behind the tool.
constexpr int kHeldToolZ = 40;

// A null from the lookup means the node is not in the scene. A node that is there but hidden still
// counts as present, so the tests read "visible" separately where that matters.
bool present(const Session& s, const std::string& name) { return s.look().node(name) != nullptr; }

// Where the hand's fingertip is on screen.
Point fingertip(const Json& hand) {
    // The tip is a fixed share of the hand's on-screen box, so it follows the hand's position and
    // scale. A box at (100, 200) of 50 by 100 gives the tip (116, 295). A new hand picture with
    // the finger elsewhere needs new shares here.
    Box w = world(hand);
    return {w.x + 0.32 * w.w, w.y + 0.95 * w.h};
}

double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool inside(Point p, const Box& b) { return b.contains(p); }

// The order of the "nodes" array is taken as the drawing order, later names on top. The tests
// compare whole lists as well as single places in them.
std::vector<std::string> drawOrder(const Session& s) {
    std::vector<std::string> names;
    for (const Json& n : (*s.look().lastDump())["nodes"]) names.push_back(n["name"].get<std::string>());
    return names;
}

size_t drawIndex(const Session& s, const std::string& name) {
    std::vector<std::string> names = drawOrder(s);
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return i;
    // This marks the test as failed but lets it run on. The 0 returned is also a real index, so
    // only the recorded failure tells a missing name from the first one drawn.
    ADD_FAILURE() << name << " is not in the dump";
    return 0;
}

// --- the idle hand ------------------------------------------------------------

struct FirstStep {
    const char* scene;
    const char* icon;    // offered at the start
    const char* target;  // the place the first tool treats
};

class IdleHand : public testing::TestWithParam<FirstStep> {};

// With the wait starting at 0 s, a showing runs from 4.0 to 6.9 s: glide to 5.2, rest to 5.7,
// glide back. The looks fall at 3.95, 4.05, 5.45, 6.85 and 6.95 s, so each edge is tested within
// 0.05 s.
TEST_P(IdleHand, GlidesFromTheOfferedToolToThePlaceToTreatAndBackAgainAfterEveryWait) {
    const FirstStep& c = GetParam();
    Session s(c.scene);
    s.wait(kIdle - 0.05);
    EXPECT_FALSE(present(s, "idleHand")) << "the hand came before 4 s without a touch";

    s.wait(0.1);
    ASSERT_TRUE(present(s, "idleHand")) << "no hand after 4 s without a touch";
    // Both places are read once and used for every later showing, so the test relies on the icon
    // and the target staying still while nothing is touched.
    Point icon = world(s.node(c.icon)).centre(), goal = world(s.node(c.target)).centre();
    Point tip = fingertip(s.node("idleHand"));
    EXPECT_LT(distance(tip, icon), distance(tip, goal)) << "the hand does not set out from the offered tool";

    // Halfway through its rest on the place to treat.
    s.wait(kGlide + kRest / 2 - 0.05);
    EXPECT_LT(distance(fingertip(s.node("idleHand")), goal), 2.0) << "the hand does not rest on the place to treat";

    // Just before the end of the glide back.
    s.wait(kRest / 2 + kGlide - 0.05);
    ASSERT_TRUE(present(s, "idleHand"));
    // Only 0.05 s of the 1.2 s glide is left, about 4% of the way at an even speed, so a tenth of
    // the distance leaves room for easing.
    EXPECT_LT(distance(fingertip(s.node("idleHand")), icon), distance(icon, goal) / 10)
        << "the hand does not glide back to the tool";

    s.wait(0.1);
    EXPECT_FALSE(present(s, "idleHand")) << "the hand stays after its glide back";
    // A child who missed it sees it again after the next wait, and again.
    for (int again = 1; again <= 2; ++again) {
        // A round adds 3.8 + 0.2 + 2.9 = 6.9 s, just one wait plus one showing, so the looks do
        // not drift. The second showing is due at 10.9 s and is looked for at 10.75 and 10.95 s,
        // the third at 17.65 and 17.85 s.
        s.wait(kIdle - 0.2);
        EXPECT_FALSE(present(s, "idleHand")) << "showing " << again + 1 << " came before 4 s";
        s.wait(0.2);
        ASSERT_TRUE(present(s, "idleHand")) << "showing " << again + 1 << " did not come 4 s after the last";
        EXPECT_LT(distance(fingertip(s.node("idleHand")), icon), distance(icon, goal) / 10)
            << "showing " << again + 1 << " does not set out from the offered tool";
        s.wait(2 * kGlide + kRest);
    }
}

// The scene name becomes the test's name, and GoogleTest needs those to be unique within a suite.
// A second row for the same scene would need another naming rule.
INSTANTIATE_TEST_SUITE_P(EveryScene, IdleHand,
                         testing::Values(FirstStep{"Eye_SurgeryView", "tissueBoxIcon", "targetMarker"},
                                         FirstStep{"Eye_SurgeryView_ZOOM", "cottonIcon", "medicineSprite"},
                                         FirstStep{"Face_SurgeryView", "syringeIcon", "targetMarker"},
                                         FirstStep{"Lips_SurgeryView", "tissueBoxIcon", "targetMarker"},
                                         FirstStep{"Lips_SurgeryView_ZOOM", "cottonIcon", "medicineSprite"}),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST(IdleHandTouch, ATouchStopsTheHandAndTheWaitStartsAgain) {
    Session s("Eye_SurgeryView");
    // Half a second into the showing the hand is still on its first glide, so the touch interrupts
    // it in mid-movement.
    s.wait(kIdle + 0.5);
    ASSERT_TRUE(present(s, "idleHand"));
    s.down({384, 60});  // below the tray, on nothing
    EXPECT_FALSE(present(s, "idleHand")) << "the hand plays on under the finger";
    s.up({384, 60});
    // The wait is counted from the lift: no hand at 3.95 s, a hand at 4.05 s.
    s.wait(kIdle - 0.05);
    EXPECT_FALSE(present(s, "idleHand")) << "the hand came back before 4 s after the touch";
    s.wait(0.1);
    EXPECT_TRUE(present(s, "idleHand")) << "the hand did not come back 4 s after the touch";
}

// The hand is due 2.5 + 4 = 6.5 s after the wipe and is looked for at 6.3 and 6.7 s. Had the wait
// run from the wipe, the showing would last from 4.0 to 6.9 s and the look at 6.3 s would catch
// it.
TEST(IdleHandTouch, TheWaitRunsFromTheNextToolsOffer) {
    Session s("Eye_SurgeryView");
    eye::waitForPanel(s);
    bringOnto(s, "tissueBoxIcon", "targetMarker", Lift::There);
    // The syringe is offered when the tissue has left, 2.5 s after the wipe.
    s.wait(2.5 + kIdle - 0.2);
    EXPECT_FALSE(present(s, "idleHand")) << "the wait ran from the wipe, not from the syringe's offer";
    s.wait(0.4);
    ASSERT_TRUE(present(s, "idleHand"));
    Point tip = fingertip(s.node("idleHand"));
    EXPECT_LT(distance(tip, world(s.node("syringeIcon")).centre()), distance(tip, world(s.node("tissueBoxIcon")).centre()))
        << "the hand does not start from the syringe now offered";
}

TEST(IdleHandTouch, OnTheLampItTapsTheLampWhereItHangs) {
    Session s("Eye_SurgeryView");
    eye::playUpToLamp(s);
    s.wait(kIdle + 0.5);
    ASSERT_TRUE(present(s, "idleHand")) << "no hand for the lamp";
    EXPECT_TRUE(inside(fingertip(s.node("idleHand")), world(s.node("lampSprite")))) << "the hand is not on the lamp";
}

// --- a tool resting on the patient until it is pressed ----------------------------

struct RestingCase {
    const char* name;
    const char* scene;
    void (*toRest)(Session&);
    const char* resting;
};
// GoogleTest finds this by argument lookup, so it has to stay in the namespace of RestingCase.
// Failures then show the case's name instead of its raw bytes.
void PrintTo(const RestingCase& c, std::ostream* os) { *os << c.name; }

void eyeSyringeRests(Session& s) {
    eye::waitForPanel(s);
    eye::wipe(s);
    eye::restSyringe(s);
}
// Plays the earlier steps in order and stops with the needle laid down and no stitch made, which
// is the state the resting tests need.
void lipsZoomNeedleRests(Session& s) {
    s.wait(2.1);
    lipsZoom::rubIn(s);
    lipsZoom::restKnife(s);
    lipsZoom::cut(s);
    lipsZoom::restSyringe(s);
    lipsZoom::inject(s);
    lipsZoom::restNeedle(s);
}
void lipsPencilRests(Session& s) {
    s.wait(2.1);
    lips::wipe(s);
    lips::restSyringe(s);
    lips::inject(s);
    lips::restPencil(s);
}

// The hand taps the tool where a press goes: on the ring that marks it, or the tool.
bool onThePress(const Session& s, const RestingCase& c) {
    // The caller must have asserted that the hand is present, since its node is read here without
    // a check.
    Point tip = fingertip(s.node("idleHand"));
    return inside(tip, world(s.node("hintSprite"))) || inside(tip, world(s.node(c.resting)));
}

class RestingTool : public testing::TestWithParam<RestingCase> {};

// Counted from the end of the step helper, the hand is due at 3.9 s and taps until 6.1 s. The
// looks fall at 3.7, 4.1, 6.3 and 9.9 s. A round lasts 0.4 + 2.2 + 3.6 = 6.2 s, the same as a
// showing plus a wait, so each showing is seen 0.2 s after it starts.
TEST_P(RestingTool, TheHandComesToPressItAfterEveryWait) {
    const RestingCase& c = GetParam();
    Session s(c.scene);
    c.toRest(s);
    // Input comes back 0.1 s before the step helper ends (the rest's 1.2 s
    // lock); the hand is due 4 s later, and taps for 2.2 s.
    s.wait(kIdle - 0.3);
    EXPECT_FALSE(present(s, "idleHand")) << "the hand came before 4 s";
    for (int showing = 1; showing <= 3; ++showing) {
        s.wait(0.4);
        ASSERT_TRUE(present(s, "idleHand")) << "no hand to press the resting tool, showing " << showing;
        EXPECT_TRUE(onThePress(s, c)) << "the hand is not on the resting tool, showing " << showing;
        // The showing's 2.2 s: two rests of 0.5 s and four tap movements of 0.3 s.
        s.wait(2 * kRest + 4 * 0.3);
        EXPECT_FALSE(present(s, "idleHand")) << "the hand stays after its taps";
        s.wait(kIdle - 0.4);
        EXPECT_FALSE(present(s, "idleHand")) << "the hand came back before 4 s";
    }
}

TEST_P(RestingTool, ATouchOnItsRingBesideTheToolPressesIt) {
    const RestingCase& c = GetParam();
    Session s(c.scene);
    c.toRest(s);
    Box ring = world(s.node("hintSprite")), tool = world(s.node(c.resting));
    ASSERT_TRUE(s.node("hintSprite")["visible"].get<bool>()) << "no ring marks the resting tool";
    // A point of the ring's picture that is off the tool's own.
    const Point candidates[] = {{ring.x + 10, ring.centre().y}, {ring.x + ring.w - 10, ring.centre().y},
                                {ring.centre().x, ring.y + 10}, {ring.centre().x, ring.y + ring.h - 10}};
    const Point* off = nullptr;
    // The candidates lie 10 units inside the middle of each edge of the ring's box. The last one
    // that is off the tool's box is used, and which one that is does not matter.
    for (const Point& p : candidates)
        if (!inside(p, tool)) off = &p;
    ASSERT_NE(off, nullptr) << "the ring lies wholly on the tool: nothing to tell the press by";
    // The ring's tap does just what a tap on the tool does, and something
    // happens that leaving it alone does not do.
    auto after = [&](std::optional<Point> tap) {
        // Each outcome is played on its own copy of the session, so all three start from the same
        // resting state and s itself is left as it was.
        Session then = s;
        if (tap) then.tap(*tap);
        then.wait(0.5);
        Json n = then.node(c.resting);
        // Place, picture and running actions are joined into one string, so a press that changes
        // just one of them is still seen.
        return n["world"].dump() + n["image"].dump() + n["actions"].dump();
    };
    const std::string onRing = after(*off), onTool = after(tool.centre()), untouched = after(std::nullopt);
    // Without this check the next one would also pass if neither tap did anything, as both strings
    // would then equal the untouched one.
    EXPECT_NE(onTool, untouched) << "the test cannot tell a press";
    EXPECT_EQ(onRing, onTool) << "a tap on the ring beside the resting tool did not press it";
}

INSTANTIATE_TEST_SUITE_P(RestThenPress, RestingTool,
                         testing::Values(RestingCase{"eye_syringe", "Eye_SurgeryView", eyeSyringeRests, "syringeInUse"},
                                         RestingCase{"lips_pencil", "Lips_SurgeryView", lipsPencilRests, "pencilInUse"},
                                         RestingCase{"lips_zoom_needle", "Lips_SurgeryView_ZOOM", lipsZoomNeedleRests,
                                                     "needleInUse"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the held tool over the tray, with a glow on its working end --------------

struct HeldTool {
    const char* name;
    const char* scene;
    const char* icon;
    const char* held;
    const char* home;  // the held sprite's parent while it is not held
    int homeZ;
};

class HeldToolOverTray : public testing::TestWithParam<HeldTool> {};

TEST_P(HeldToolOverTray, IsDrawnAboveTheTrayWithAGlowAtItsProbeAndGoesBackWhenPutAway) {
    const HeldTool& c = GetParam();
    // The laser's case starts from a session already played past the syringe, the others from a
    // newly opened scene.
    Session s = std::string(c.scene) == "Face_SurgeryView" ? face::afterSyringe() : Session(c.scene);
    s.wait(2.1);
    // Taken before the pick-up and compared at the end. Parent and z alone would not show a tool
    // that came back in a different place among siblings of equal z.
    std::vector<std::string> before = drawOrder(s);
    EXPECT_FALSE(present(s, "heldToolGlow")) << "a glow with nothing held";

    pickUp(s, c.icon);
    ASSERT_TRUE(present(s, "heldToolGlow"));
    EXPECT_FALSE(s.node("heldToolGlow")["visible"].get<bool>()) << "the glow shows before the tool is under the finger";

    // Low over the tray, far from every target.
    s.move({700, 250}).move({700, 240});
    Json held = s.node(c.held);
    EXPECT_EQ(held["parent"], c.scene);
    EXPECT_EQ(held["z"], kHeldToolZ);
    size_t at = drawIndex(s, c.held);
    for (const char* tray : {"toolPanel", "bottomPanelSprite", c.icon})
        EXPECT_GT(at, drawIndex(s, tray)) << "the held tool is drawn under " << tray;

    Json glow = s.node("heldToolGlow"), probe = s.node("toolProbe");
    EXPECT_TRUE(glow["visible"].get<bool>());
    // The probe's parent is the scene layer or a full-size layer at its origin.
    EXPECT_DOUBLE_EQ(glow["x"].get<double>(), probe["x"].get<double>());
    EXPECT_DOUBLE_EQ(glow["y"].get<double>(), probe["y"].get<double>());
    EXPECT_EQ(glow["z"], kHeldToolZ - 1) << "the glow is a halo just under the tool";

    s.up({700, 240});
    // A node read earlier is a snapshot, so the sprite has to be read again after the lift to see
    // its new parent and z.
    held = s.node(c.held);
    EXPECT_EQ(held["parent"], c.home);
    EXPECT_EQ(held["z"], c.homeZ);
    EXPECT_FALSE(present(s, "heldToolGlow")) << "the glow stays after the tool is put away";
    EXPECT_EQ(drawOrder(s), before) << "put away, the tool is not drawn where it was";
}

INSTANTIATE_TEST_SUITE_P(
    Tools, HeldToolOverTray,
    testing::Values(HeldTool{"eye_tissue", "Eye_SurgeryView", "tissueBoxIcon", "tissueInUse", "patientLayer", 0},
                    HeldTool{"eye_zoom_cotton", "Eye_SurgeryView_ZOOM", "cottonIcon", "cottonInUse", "patientLayer", 100},
                    HeldTool{"face_laser", "Face_SurgeryView", "laserIcon", "laserInUse", "patientLayer", 100},
                    HeldTool{"lips_tissue", "Lips_SurgeryView", "tissueBoxIcon", "tissueInUse", "patientLayer", 0},
                    HeldTool{"lips_zoom_cotton", "Lips_SurgeryView_ZOOM", "cottonIcon", "cottonInUse", "lipsLayer", 100}),
    [](const auto& info) { return std::string(info.param.name); });

// Here the tool leaves the finger by reaching its target, not by being put away. Parent, z, glow
// and drawing order are checked straight after the drag with no wait between, so all must be
// restored at once.
TEST(HeldToolOverTrayApplied, TheAppliedToolGoesBackUnderItsOwnLayerAndTheGlowGoes) {
    Session s("Eye_SurgeryView");
    eye::waitForPanel(s);
    std::vector<std::string> before = drawOrder(s);
    pickUp(s, "tissueBoxIcon");
    s.move({300, 300});
    EXPECT_EQ(s.node("tissueInUse")["z"], kHeldToolZ);
    dragOnto(s, "targetMarker");
    EXPECT_EQ(s.node("tissueInUse")["parent"], "patientLayer") << "the wiping tissue stays over the tray";
    EXPECT_EQ(s.node("tissueInUse")["z"], 0);
    EXPECT_FALSE(present(s, "heldToolGlow")) << "the glow stays on a tool that is no longer held";
    EXPECT_EQ(drawOrder(s), before);
}

// --- the pointer at every step ------------------------------------------------

TEST(PointerAtEveryStep, TheEyeCloseUpPointsAtTheMedicineForTheCotton) {
    // The pointer is followed through its states: shown on the medicine, hidden while the cotton
    // rubs, shown again when the cotton is put away, then hidden but already moved to the target
    // until the laser is picked up.
    Session s("Eye_SurgeryView_ZOOM");
    s.wait(2.1);
    Json hint = s.node("hintSprite"), medicine = s.node("medicineSprite");
    EXPECT_TRUE(hint["visible"].get<bool>()) << "no pointer at the cotton step";
    EXPECT_TRUE(inside(box(hint).centre(), box(medicine))) << "the pointer is not on the medicine";

    pickUp(s, "cottonIcon");
    // This short rub must not finish the step: the cotton is put away afterwards, the pointer has
    // to return, and rubIn still has the whole step to do.
    rub(s, "medicineSprite", 3);
    EXPECT_FALSE(s.node("hintSprite")["visible"].get<bool>()) << "the pointer stays over the rubbing cotton";
    s.up({384, 60});
    EXPECT_TRUE(s.node("hintSprite")["visible"].get<bool>()) << "the pointer does not come back with the cotton put away";

    eyeZoom::rubIn(s);
    hint = s.node("hintSprite");
    EXPECT_FALSE(hint["visible"].get<bool>()) << "the pointer shows before the laser is picked up";
    EXPECT_NEAR(box(hint).centre().x, box(s.node("targetMarker")).centre().x, 0.5);
    EXPECT_NEAR(box(hint).centre().y, box(s.node("targetMarker")).centre().y, 0.5);
    pickUp(s, "laserIcon");
    EXPECT_TRUE(s.node("hintSprite")["visible"].get<bool>()) << "no pointer at the laser step";
}

TEST(PointerAtEveryStep, EveryStitchOfTheLipsCloseUpPointsAtTheRestingNeedle) {
    Session s(lipsZoom::kScene);
    s.wait(2.1);
    lipsZoom::rubIn(s);
    lipsZoom::restKnife(s);
    lipsZoom::cut(s);
    lipsZoom::restSyringe(s);
    lipsZoom::inject(s);
    lipsZoom::restNeedle(s);
    // A starting point near the corner of the screen, so that the "moved more than 20" check also
    // holds for the first stitch, which has no pointer before it.
    Point last{-1, -1};
    for (int stitch = 1; stitch <= 4; ++stitch) {
        Json hint = s.node("hintSprite");
        EXPECT_TRUE(hint["visible"].get<bool>()) << "no pointer before stitch " << stitch;
        Point at = box(hint).centre();
        EXPECT_TRUE(inside(at, box(s.node("needleInUse")))) << "the pointer of stitch " << stitch << " is off the needle";
        EXPECT_GT(distance(at, last), 20) << "the pointer of stitch " << stitch << " stayed where the last one was";
        last = at;
        // Only three stitches are made in the loop, one between each pair of looks. The fourth is
        // pressed by hand below, so that the pointer can be looked for 1.1 s after it.
        if (stitch < 4) lipsZoom::stitch(s);
    }
    press(s, "needleInUse");
    s.wait(1.1);
    EXPECT_FALSE(s.node("hintSprite")["visible"].get<bool>()) << "a pointer after the last stitch";
}

// The resting pencil's pointer is on the line it is about to draw, and on
// the pencil, where the press goes.
struct PencilCase {
    // Used only to name the case. toRestingPencil opens its own scene, so the two have to be kept
    // matching by hand.
    const char* scene;
    Session (*toRestingPencil)();
};

class PencilPointer : public testing::TestWithParam<PencilCase> {};

// The pointer's centre has to lie where the boxes of the line and the pencil overlap. A pointer on
// just one of them fails.
TEST_P(PencilPointer, IsOnTheLineItDrawsAndOnThePencil) {
    Session s = GetParam().toRestingPencil();
    Json hint = s.node("hintSprite");
    ASSERT_TRUE(hint["visible"].get<bool>());
    Point at = box(hint).centre();
    EXPECT_TRUE(inside(at, box(s.node("pencilLineSprite")))) << "the pointer is off the line the pencil draws";
    EXPECT_TRUE(inside(at, box(s.node("pencilInUse")))) << "the pointer is off the pencil that must be pressed";
}

// The injection is asked for straight after the wipe, while the lips path below first rests the
// syringe in a call of its own.
Session eyeToRestingPencil() {
    Session s("Eye_SurgeryView");
    eye::waitForPanel(s);
    eye::wipe(s);
    eye::inject(s);
    eye::restPencil(s);
    return s;
}

Session lipsToRestingPencil() {
    Session s(lips::kScene);
    s.wait(2.1);
    lips::wipe(s);
    lips::restSyringe(s);
    lips::inject(s);
    lips::restPencil(s);
    return s;
}

INSTANTIATE_TEST_SUITE_P(BothFrontScenes, PencilPointer,
                         testing::Values(PencilCase{"Eye_SurgeryView", eyeToRestingPencil},
                                         PencilCase{"Lips_SurgeryView", lipsToRestingPencil}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace simtest
