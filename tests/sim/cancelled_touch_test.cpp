// A touch cancelled mid-drag (the app goes to the background: a phone call,
// the notification shade, the home button) counts as a release away from
// every target, in every surgery scene: the held tool goes back, its icon is
// offered again, the pointer hides, no loop is left playing, progress made
// before is kept, and the next touch anywhere drags nothing.
#include <gtest/gtest.h>

#include <string>

#include "sim/face_steps.h"
#include "sim/sim_harness.h"

namespace {

using simtest::Json;
using simtest::Point;
using simtest::Session;
using simtest::Trace;

using simtest::fingerOnto;

// A touch that lands on a tray icon (see face_steps.h: the same conversion in every scene).
Point onIcon(const Session& s, const char* icon) { return facetest::iconTap(s.node(icon)); }

struct CancelCase {
    const char* name;
    const char* scene;
    // Leaves the finger down, holding a tool part-way through its step.
    void (*holdMidStep)(Session&);
    // Whether a looping tool sound plays at that moment (the cancel must stop it).
    bool loopPlays;
    // A node whose state shows the progress made before the cancel, and the
    // opacity it had before any progress (empty: the step makes none while held).
    const char* progressNode;
    int untouchedOpacity;
};

void tissueOffTarget(Session& s) {
    s.wait(2.5).down(onIcon(s, "tissueBoxIcon")).move({250, 350}).move({260, 360});
}

void cottonRubbing(Session& s) {
    s.wait(2.5).down(onIcon(s, "cottonIcon"));
    Point c = fingerOnto(s, "medicineSprite");
    for (int i = 0; i < 6; ++i) s.move({c.x + (i % 2), c.y});
}

void laserAfterOneSpot(Session& s) {
    s.wait(2.2);
    s.down(onIcon(s, "syringeIcon"));
    s.move(fingerOnto(s, "targetMarker")).wait(1.3);
    s.tap(simtest::worldCentre(s.node("syringeInUse"))).wait(2.5);
    s.down(onIcon(s, "laserIcon"));
    s.move(fingerOnto(s, "laserSpots[1]")).move({700, 950});
}

const CancelCase kCases[] = {
    {"Eye", "Eye_SurgeryView", tissueOffTarget, false, "", 0},
    {"EyeCloseUp", "Eye_SurgeryView_ZOOM", cottonRubbing, true, "medicineSprite", 0},
    {"Face", "Face_SurgeryView", laserAfterOneSpot, true, "laserSpots[1]", 255},
    {"Lips", "Lips_SurgeryView", tissueOffTarget, false, "", 0},
    {"LipsCloseUp", "Lips_SurgeryView_ZOOM", cottonRubbing, true, "medicineSprite", 0},
};

class CancelledTouch : public testing::TestWithParam<CancelCase> {};

// What follows the end of the touch in both runs: a fresh touch far from
// the tray, dragged a little, then the scene as it stands.
void touchElsewhere(Session& s) { s.wait(0.5).down({300, 950}).move({320, 900}).wait(0.5).snapshot(); }

TEST_P(CancelledTouch, IsAReleaseAwayFromEveryTarget) {
    const CancelCase& c = GetParam();
    Session cancelled{simtest::RunOptions(c.scene)};
    c.holdMidStep(cancelled);
    Session released = cancelled;
    // The loop check below only bites where a loop plays as the touch is cancelled.
    const Trace& beforeCancel = cancelled.look();
    EXPECT_EQ(!beforeCancel.loopsPlayingAt((*beforeCancel.lastDump())["t"].get<double>()).empty(), c.loopPlays);

    cancelled.add("background").add("foreground");
    released.up({384, 60});
    touchElsewhere(cancelled);
    touchElsewhere(released);

    Trace a = cancelled.run(), b = released.run();
    ASSERT_EQ(a.exitCode, 0) << a.errors;
    ASSERT_EQ(b.exitCode, 0) << b.errors;
    const Json* dumpA = a.lastDump();
    const Json* dumpB = b.lastDump();
    ASSERT_TRUE(dumpA && dumpB);
    EXPECT_EQ((*dumpA)["t"], (*dumpB)["t"]);
    EXPECT_EQ((*dumpA)["nodes"], (*dumpB)["nodes"]) << "the cancelled touch left the scene unlike a release";

    double end = (*dumpA)["t"].get<double>();
    EXPECT_TRUE(a.loopsPlayingAt(end).empty()) << "a looping tool sound outlived the cancelled touch";

    if (*c.progressNode) {
        EXPECT_NE(a.get(c.progressNode)["opacity"], c.untouchedOpacity) << "progress was lost";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScene, CancelledTouch, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

}  // namespace
