// The shared game loop: fixed steps from an accumulator, one render per
// displayed frame whose picture changed, the catch-up cap, the background,
// and input.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/game_loop.h"
#include "platform/fake_platform.h"

namespace {

constexpr double k60 = 1.0 / 60.0;

class LoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        kel::Director::instance().reset();
        kel::EventDispatcher::instance().reset();
        loop.launch();
    }
    void TearDown() override {
        kel::Director::instance().reset();
        kel::EventDispatcher::instance().reset();
    }
    // A displayed frame `dt` seconds after the last one.
    kel::GameLoop::FrameResult after(double dt) {
        platform.now += dt;
        return loop.frame(platform.now);
    }
    FakePlatform platform;
    EmptyGame game;
    kel::GameLoop loop{platform, game};
};

// Display rates and stalls, as gaps between displayed frames, and the steps
// each frame must run.
struct TimingCase {
    const char* what;
    std::vector<double> gaps;
    std::vector<int> steps;
};

class LoopTiming : public LoopTest, public ::testing::WithParamInterface<TimingCase> {};

// The layer moves every step, so a frame that steps changes the picture and
// is drawn once; a frame without a step has nothing new to show.
TEST_P(LoopTiming, RunsTheDueStepsAndRendersOncePerChangedFrame) {
    const TimingCase& c = GetParam();
    after(k60);  // the first picture
    const int framesBefore = platform.counting.frames, presentsBefore = platform.presents;
    const int stepsBefore = game.layer->steps;
    int total = 0, changed = 0;
    for (size_t i = 0; i < c.gaps.size(); ++i) {
        auto r = after(c.gaps[i]);
        EXPECT_EQ(r.steps, c.steps[i]) << c.what << ": frame " << i << " ran the wrong number of steps";
        EXPECT_EQ(r.rendered, c.steps[i] > 0) << c.what << ": frame " << i << " drew other than when it changed";
        total += c.steps[i];
        changed += c.steps[i] > 0;
    }
    EXPECT_EQ(game.layer->steps - stepsBefore, total) << c.what << ": the scene was not updated once per step";
    EXPECT_FLOAT_EQ(game.layer->lastDt, 1.0f / 60.0f) << c.what << ": a step is not 1/60 s";
    EXPECT_EQ(platform.counting.frames - framesBefore, changed) << c.what << ": not one render per changed frame";
    EXPECT_EQ(platform.presents - presentsBefore, changed) << c.what << ": not one present per changed frame";
}


INSTANTIATE_TEST_SUITE_P(
    Cases, LoopTiming,
    ::testing::Values(
        TimingCase{"60 Hz", {k60, k60, k60, k60}, {1, 1, 1, 1}},
        // A clock in doubles never lands on exact multiples of 1/60.
        TimingCase{"60 Hz, a hair early", {k60 - 1e-9, k60 - 1e-9, k60 - 1e-9}, {1, 1, 1}},
        TimingCase{"120 Hz: a step every other frame", {1 / 120.0, 1 / 120.0, 1 / 120.0, 1 / 120.0}, {0, 1, 0, 1}},
        TimingCase{"30 Hz: two steps a frame", {1 / 30.0, 1 / 30.0}, {2, 2}},
        // 40 Hz is 1.5 steps a frame: the half carries over.
        TimingCase{"sub-frame remainder", {0.025, 0.025, 0.025, 0.025}, {1, 2, 1, 2}},
        // A 1 s stall runs the cap, drops the rest, and the next frame is normal.
        TimingCase{"stall", {k60, 1.0, k60}, {1, kel::GameLoop::kMaxStepsPerFrame, 1}},
        TimingCase{"stall just over the cap", {7 * k60, k60}, {kel::GameLoop::kMaxStepsPerFrame, 1}},
        TimingCase{"a clock that goes back", {k60, -5.0, k60}, {1, 0, 1}}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(LoopTest, InTheBackgroundNothingRunsAndNoTimeIsOwedOnReturn) {
    after(k60);
    loop.handle(kel::InputEvent::of(kel::InputType::FocusLost));
    EXPECT_TRUE(loop.inBackground());
    EXPECT_EQ(game.backgrounds, 1);
    for (int i = 0; i < 10; ++i) {
        auto r = after(0.5);
        EXPECT_EQ(r.steps, 0) << "a step ran in the background";
        EXPECT_FALSE(r.rendered) << "a frame was drawn in the background";
    }
    // Told twice, the application hears it once.
    loop.handle(kel::InputEvent::of(kel::InputType::FocusLost));
    EXPECT_EQ(game.backgrounds, 1);
    platform.now += 30;  // away for a while before the focus comes back
    loop.handle(kel::InputEvent::of(kel::InputType::FocusRegained));
    EXPECT_EQ(game.foregrounds, 1);
    EXPECT_EQ(after(k60).steps, 1) << "time in the background was caught up after the return";
    EXPECT_EQ(game.layer->steps, 2);
}

TEST_F(LoopTest, TheBlockingLoopIsTheSameFramesAndSleepsInTheBackground) {
    platform.pumpStep = k60;
    platform.pumpsLeft = 30;
    // Away from pass 10 to pass 19.
    platform.onPump = [](kel::GameLoop& l, int pump) {
        if (pump == 10) l.handle(kel::InputEvent::of(kel::InputType::FocusLost));
        if (pump == 20) l.handle(kel::InputEvent::of(kel::InputType::FocusRegained));
    };
    loop.run();
    EXPECT_EQ(platform.pumps, 31) << "run() did not stop when the host asked";
    // Thirty frames: ten in front, ten away (nothing runs), then the return's
    // own frame (drawn, but no time has passed since the return) and nine more.
    EXPECT_EQ(game.layer->steps, 19) << "run() stepped other than once per displayed frame in front";
    EXPECT_EQ(platform.counting.frames, 20) << "run() drew while away, or skipped frames in front";
    EXPECT_GE(platform.waits, 9) << "run() spun instead of waiting for events in the background";
}

TEST_F(LoopTest, TheBlockingLoopQuitsAfterItsTime) {
    platform.pumpStep = k60;
    loop.run(1.0);
    EXPECT_NEAR(game.layer->steps, 60, 1) << "run(1.0) did not run one second of frames";
}

// A moving picture in the blocking loop whose sleeps end late, by up to
// a millisecond: each wake-up draws a frame with one step, never a frame
// shown twice (none) nor a picture skipped (two), at 60 a second.
TEST_F(LoopTest, TheBlockingLoopWakesOnceAFrameWithOneStepInEach) {
    kel::Director::instance().setAnimationInterval(k60);
    platform.idlePassesTime = true;
    platform.pumpStep = 0.0002;  // the pump and the frame's own work
    platform.idleLate = [](int n) { return (n * 7919 % 11) * 0.0001; };
    std::vector<int> stepsAt;
    platform.onPump = [&](kel::GameLoop&, int) { stepsAt.push_back(game.layer->steps); };
    const double start = platform.now;
    loop.run(3.0);
    ASSERT_GT(stepsAt.size(), 20u);
    int none = 0, several = 0;
    for (size_t i = 2; i < stepsAt.size(); ++i) {
        none += stepsAt[i] == stepsAt[i - 1];
        several += stepsAt[i] > stepsAt[i - 1] + 1;
    }
    EXPECT_EQ(none, 0) << "wake-ups that found no step due (a frame drawn twice)";
    EXPECT_EQ(several, 0) << "wake-ups that ran several steps (a picture skipped)";
    const double seconds = platform.now - start;
    EXPECT_NEAR(static_cast<double>(platform.pumps) / seconds, 60.0, 0.5) << "wake-ups a second";
    EXPECT_EQ(platform.counting.frames, platform.pumps - 1) << "frames drawn other than once a wake-up";
}

TEST_F(LoopTest, NothingStepsWhileTheDirectorIsStopped) {
    kel::Director::instance().stopAnimation();
    EXPECT_EQ(after(1.0).steps, 0);
    kel::Director::instance().startAnimation();
    EXPECT_EQ(after(k60).steps, 1) << "the stopped time was owed afterwards";
}

// A still screen: steps, actions and timers go on, nothing is drawn until
// the picture changes.
class LoopStill : public LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        game.layer->moving = false;
        ASSERT_TRUE(after(k60).rendered) << "the first picture was not drawn";
    }
    // Frames at 60 Hz; how many of them were drawn.
    int drawnIn(int frames) {
        const int before = platform.counting.frames;
        for (int i = 0; i < frames; ++i) after(k60);
        return platform.counting.frames - before;
    }
};

TEST_F(LoopStill, AStillSceneStopsDrawingWhileItsTimersKeepTheirTime) {
    game.layer->scheduleOnce(&StepCounter::nudge, 1.0f);
    const int stepsBefore = game.layer->steps;
    EXPECT_EQ(drawnIn(59), 0) << "a still picture was drawn again";
    EXPECT_EQ(platform.presents, 1) << "a frame with nothing new was presented";
    EXPECT_EQ(game.layer->steps - stepsBefore, 59) << "skipping the draw skipped steps";
    EXPECT_EQ(drawnIn(1), 1) << "the timer's change at 1 s was not drawn in its frame";
    EXPECT_EQ(drawnIn(30), 0) << "the picture went on drawing after the change";
}

// What forces a frame although the scene did not change.
struct ForcedDrawCase {
    const char* what;
    std::function<void(FakePlatform&, kel::GameLoop&)> happen;
};

class LoopForcedDraw : public LoopStill, public ::testing::WithParamInterface<ForcedDrawCase> {};

TEST_P(LoopForcedDraw, DrawsTheNextFrameOnce) {
    ASSERT_EQ(drawnIn(3), 0);
    GetParam().happen(platform, loop);
    EXPECT_EQ(drawnIn(1), 1) << GetParam().what << " did not draw the next frame";
    EXPECT_EQ(drawnIn(3), 0) << GetParam().what << " kept the loop drawing";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoopForcedDraw,
    ::testing::Values(
        ForcedDrawCase{"a resized surface", [](FakePlatform& p, kel::GameLoop&) { p.surface = {1536, 1024}; }},
        ForcedDrawCase{"a lost surface", [](FakePlatform& p, kel::GameLoop&) { p.counting.contentLost = true; }},
        ForcedDrawCase{"a return from the background",
                       [](FakePlatform&, kel::GameLoop& l) {
                           l.handle(kel::InputEvent::of(kel::InputType::FocusLost));
                           l.handle(kel::InputEvent::of(kel::InputType::FocusRegained));
                       }}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(LoopStill, ATouchThatChangesThePictureIsDrawnWithoutWaitingForAStep) {
    kel::TouchListener l;
    l.began = [this](const kel::Touch&) {
        game.layer->setOpacity(100);
        return true;
    };
    kel::EventDispatcher::instance().addTouchListener(game.layer, l);
    loop.handle(kel::InputEvent::touch(kel::InputType::TouchBegan, 1, {10, 10}));
    auto r = loop.frame(platform.now);  // no time has passed: no step
    EXPECT_EQ(r.steps, 0);
    EXPECT_TRUE(r.rendered) << "the touch's change waited";
}

TEST_F(LoopStill, AStillBlockingLoopNapsWithoutLosingAStep) {
    platform.waitsPassTime = true;
    game.layer->scheduleOnce(&StepCounter::nudge, 2.0f);
    const double start = platform.now;
    const int stepsBefore = game.layer->steps;
    loop.run(3.0);
    const double seconds = platform.now - start;
    EXPECT_NEAR(platform.longestWait, kel::GameLoop::kNapSteps * k60, 1e-9) << "the still loop never napped";
    EXPECT_LT(platform.pumps, 3.0 * 60 / 2) << "the still loop woke as often as a drawing one";
    EXPECT_NEAR(game.layer->steps - stepsBefore, seconds * 60, 1.0) << "napping lost or added steps";
    EXPECT_EQ(platform.counting.frames, 2) << "the timer's change at 2 s was not drawn once";
}

TEST_F(LoopStill, TheBlockingLoopWaitsForEventsInsteadOfSpinning) {
    platform.pumpStep = k60 / 2;  // the host's events come twice a frame
    platform.pumpsLeft = 40;
    loop.run();
    EXPECT_EQ(platform.counting.frames, 1) << "run() drew a still picture again";
    EXPECT_GE(platform.waits, 39) << "run() spun between still frames instead of waiting for events";
    EXPECT_NEAR(game.layer->steps, 21, 1) << "run() lost steps while nothing was drawn";
}

// Touches arrive in surface pixels and reach the engine as design points;
// the engine follows one finger at a time.
class LoopInput : public LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        kel::TouchListener l;
        l.began = [this](const kel::Touch& t) {
            log.push_back("began " + point(t));
            return true;
        };
        l.moved = [this](const kel::Touch& t) { log.push_back("moved " + point(t)); };
        l.ended = [this](const kel::Touch& t) { log.push_back("ended " + point(t)); };
        l.cancelled = [this](const kel::Touch&) { log.push_back("cancelled"); };
        kel::EventDispatcher::instance().addTouchListener(game.layer, l);
        kel::EventDispatcher::instance().addKeyListener(game.layer, [this](int code) {
            log.push_back("key " + std::to_string(code));
        });
    }
    static std::string point(const kel::Touch& t) {
        return std::to_string(static_cast<int>(t.location().x)) + "," + std::to_string(static_cast<int>(t.location().y));
    }
    void touch(kel::InputType type, kel::FingerId finger, double x, double y) {
        loop.handle(kel::InputEvent::touch(type, finger, {x, y}));
    }
    std::vector<std::string> log;
};

TEST_F(LoopInput, PixelsBecomeDesignPointsWithYUp) {
    touch(kel::InputType::TouchBegan, 0, 100, 24);
    touch(kel::InputType::TouchMoved, 0, 200, 1024);
    touch(kel::InputType::TouchEnded, 0, 768, 0);
    loop.handle(kel::InputEvent::of(kel::InputType::BackKey));
    EXPECT_EQ(log, (std::vector<std::string>{"began 100,1000", "moved 200,0", "ended 768,1024", "key 6"}));
}

TEST_F(LoopInput, ASecondFingerIsIgnoredWhileTheFirstIsDown) {
    touch(kel::InputType::TouchBegan, 1, 10, 1014);
    touch(kel::InputType::TouchBegan, 2, 500, 500);
    touch(kel::InputType::TouchMoved, 2, 600, 600);
    touch(kel::InputType::TouchEnded, 2, 600, 600);
    touch(kel::InputType::TouchCancelled, 2, 0, 0);
    touch(kel::InputType::TouchEnded, 1, 20, 1004);
    // Now that the first is up, the other finger may start a touch.
    touch(kel::InputType::TouchBegan, 2, 30, 994);
    EXPECT_EQ(log, (std::vector<std::string>{"began 10,10", "ended 20,20", "began 30,30"}));
}

TEST_F(LoopInput, ANewDownOfTheHeldFingerStartsAfresh) {
    touch(kel::InputType::TouchBegan, kel::kMouseFinger, 10, 1014);
    touch(kel::InputType::TouchBegan, kel::kMouseFinger, 30, 994);  // its release went elsewhere
    touch(kel::InputType::TouchEnded, kel::kMouseFinger, 30, 994);
    EXPECT_EQ(log, (std::vector<std::string>{"began 10,10", "began 30,30", "ended 30,30"}));
}

TEST_F(LoopInput, FocusLossCancelsTheHeldTouchAndDropsItsRest) {
    touch(kel::InputType::TouchBegan, 0, 10, 1014);
    loop.handle(kel::InputEvent::of(kel::InputType::FocusLost));
    // Nothing reaches the game while it is away...
    touch(kel::InputType::TouchMoved, 0, 40, 984);
    touch(kel::InputType::TouchBegan, 3, 40, 984);
    loop.handle(kel::InputEvent::of(kel::InputType::BackKey));
    loop.handle(kel::InputEvent::of(kel::InputType::FocusRegained));
    // ...and the cancelled touch's late release is not delivered either.
    touch(kel::InputType::TouchEnded, 0, 50, 974);
    EXPECT_FALSE(loop.touching());
    EXPECT_EQ(log, (std::vector<std::string>{"began 10,10", "cancelled"}));
}

TEST_F(LoopInput, TheSystemCancellingTheHeldTouchEndsIt) {
    touch(kel::InputType::TouchBegan, 4, 10, 1014);
    touch(kel::InputType::TouchCancelled, 4, 0, 0);
    touch(kel::InputType::TouchEnded, 4, 10, 1014);
    EXPECT_EQ(log, (std::vector<std::string>{"began 10,10", "cancelled"}));
}

TEST_F(LoopInput, TouchesFollowTheViewWhenTheSurfaceIsResized) {
    // Twice as wide as the design: 384 px of surround left and right, scale 1.
    platform.surface = {1536, 1024};
    after(k60);
    EXPECT_EQ(platform.counting.last.view(), (kel::ViewRect{384, 0, 768, 1024})) << "the renderer got a stale layout";
    touch(kel::InputType::TouchBegan, 0, 384 + 100, 24);
    touch(kel::InputType::TouchEnded, 0, 384 + 768, 1024);
    // Resized again and touched before the next frame: the touch follows
    // the new view (768 x 2048: 512 px of surround above and below).
    platform.surface = {768, 2048};
    touch(kel::InputType::TouchBegan, 0, 10, 512 + 24);
    EXPECT_EQ(log, (std::vector<std::string>{"began 100,1000", "ended 768,0", "began 10,1000"}));
}

TEST_F(LoopInput, TheGameSeesTheVisibleAndSafeAreasOfTheSurfaceAsItIsNow) {
    auto expectArea = [](const char* what, kel::Rect got, kel::Rect want) {
        EXPECT_EQ(got.origin, want.origin) << what;
        EXPECT_EQ(got.size, want.size) << what;
    };
    after(k60);
    expectArea("design-size surface", kel::Director::instance().visibleArea(), {{0, 0}, {768, 1024}});
    // A tall surface with a 64 px notch: the visible area grows 512 points
    // above and below the frame, the safe area stops under the notch.
    platform.surface = {768, 2048};
    platform.insets = {64, 0, 0, 0};
    after(k60);
    expectArea("tall surface", kel::Director::instance().visibleArea(), {{0, -512}, {768, 2048}});
    expectArea("tall surface, safe", kel::Director::instance().safeArea(), {{0, -512}, {768, 2048 - 64}});
    // A touch in the surround below the frame reaches the game there.
    touch(kel::InputType::TouchBegan, 0, 100, 2048 - 12);
    EXPECT_EQ(log, (std::vector<std::string>{"began 100,-500"}));
    platform.surface = {1536, 1024};
    platform.insets = {};
    after(k60);
    expectArea("wide surface", kel::Director::instance().visibleArea(), {{-384, 0}, {1536, 1024}});
    expectArea("wide surface, safe", kel::Director::instance().safeArea(), {{-384, 0}, {1536, 1024}});
}

}  // namespace
