// A touch cancelled mid-drag (the app goes to the background: a phone call,
// the notification shade, the home button) counts as a release away from
// every target, in every surgery scene: the held tool goes back, its icon is
// offered again, the pointer hides, no loop is left playing, progress made
// before is kept, and the next touch anywhere drags nothing.
#include <gtest/gtest.h>

#include <string>

#include "sim/surgery_steps.h"

namespace simtest {
namespace {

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
    pickUp(s.wait(2.5), "tissueBoxIcon").move({250, 350}).move({260, 360});
}

void cottonRubbing(Session& s) {
    pickUp(s.wait(2.5), "cottonIcon");
    rub(s, "medicineSprite", 6);
}

void laserAfterOneSpot(Session& s) {
    s.wait(2.2);
    face::inject(s);
    treatSpots(s, "laserIcon", "laserSpots", 1);
    s.move({700, 950});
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
    Session cancelled(c.scene);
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
}  // namespace simtest
