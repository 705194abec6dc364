// Actions: stacking moves, easing, sequences across frames, animations.
#include "engine_fixture.h"

using namespace kel;

// The tests step time with frames(n) and count 60 frames to a second.
class ActionsTest : public EngineTest {};

// The move-to works out a displacement of (-768, -20) and the move-by adds (-768, 0), so x goes
// from 768 to -768 and y from 20 to 0. If each action wrote its own absolute position, the last
// one would win and x would end at 0.
TEST_F(ActionsTest, SimultaneousMovesOnOneNodeAddTheirDisplacements) {
    Layer* layer = runLayer();
    Node* panel = layer->addChild(std::make_unique<Node>());
    panel->setPosition(768, 20);
    // The tool panel's two slides: a move-to and a move-by starting together.
    panel->runAction(sequence(delay(1), easeBackInOut(moveTo(1, {0, 0}))));
    panel->runAction(sequence(delay(1), easeBackInOut(moveBy(1, {-768, 0}))));
    frames(60);
    EXPECT_NEAR(panel->position().x, 768, 1e-3) << "nothing moves during the delay";
    frames(60);
    EXPECT_NEAR(panel->position().x, -768, 1e-2) << "both displacements must add up";
    EXPECT_NEAR(panel->position().y, 0, 1e-3);
}

// The move starts from 50, so its displacement is 50. Taken at runAction, when the node had not
// yet been moved, it would be 100 and the node would end at 150.
TEST_F(ActionsTest, MoveToTakesItsDisplacementWhenItStarts) {
    Layer* layer = runLayer();
    Node* n = layer->addChild(std::make_unique<Node>());
    n->runAction(sequence(delay(0.5), moveTo(0.5, {100, 0})));
    n->setPosition(50, 0);  // moved before the move-to starts
    frames(60);
    EXPECT_NEAR(n->position().x, 100, 1e-3);
}

TEST_F(ActionsTest, EasingCurvesStartAtZeroAndEndAtOne) {
    struct Case {
        const char* name;
        double (*curve)(double);
        bool overshoots;
    };
    for (Case c : {Case{"backInOut", easeBackInOutCurve, true}, Case{"backOut", easeBackOutCurve, true},
                   Case{"bounceInOut", easeBounceInOutCurve, false}}) {
        EXPECT_NEAR(c.curve(0), 0, 1e-9) << c.name;
        EXPECT_NEAR(c.curve(1), 1, 1e-9) << c.name;
        double peak = 0;
        // Only the top of the curve is sampled, at 101 points; a dip below 0 is not looked at
        // here.
        for (int i = 0; i <= 100; ++i) peak = std::max(peak, c.curve(i / 100.0));
        // The small margin keeps rounding near 1 from counting as an overshoot.
        EXPECT_EQ(peak > 1.0 + 1e-6, c.overshoots) << c.name;
    }
}

TEST_F(ActionsTest, SequenceKeepsSubFrameTimeBetweenSteps) {
    Layer* layer = runLayer();
    Node* n = layer->addChild(std::make_unique<Node>());
    std::vector<int> calledAtFrame;
    int frame = 0;
    // 0.25 s and 0.25 s again: the calls land on frames 15 and 30 exactly,
    // not later, because leftover time passes to the next step.
    n->runAction(sequence(delay(0.25), call([&] { calledAtFrame.push_back(frame); }), delay(0.25),
                          call([&] { calledAtFrame.push_back(frame); })));
    // The callbacks read this same variable by reference, and it is set before the step runs, so a
    // call made during the 15th step records 15.
    for (frame = 1; frame <= 40; ++frame) frames(1);
    EXPECT_EQ(calledAtFrame, (std::vector<int>{15, 30}));
}

TEST_F(ActionsTest, InstantActionsRunWhenTheSequenceReachesThem) {
    Layer* layer = runLayer();
    auto* s = layer->addChild(Sprite::create("box_40x20.png"));
    s->setVisible(false);
    s->runAction(sequence(delay(0.5), show(), flipY(true)));
    // 29 frames are about 0.483 s, just short of the delay. The next one reaches 0.5 s, and both
    // instant actions must run within that single frame.
    frames(29);
    EXPECT_FALSE(s->isVisible());
    EXPECT_FALSE(s->isFlippedY());
    frames(1);
    EXPECT_TRUE(s->isVisible());
    EXPECT_TRUE(s->isFlippedY());
}

TEST_F(ActionsTest, FrameAnimationKeepsItsLastFrameAndTakesItsSize) {
    Layer* layer = runLayer();
    auto* s = layer->addChild(Sprite::create("box_40x20.png"));
    // 0.3 s is the time for each image, not for the whole animation: after 10 frames (0.17 s) the
    // first still shows, though half of a 0.3 s total would be over. The animation ends at 0.6 s,
    // before the second check at frame 40.
    s->runAction(animate({"box_40x20.png", "frame_30x30.png"}, 0.3));
    frames(10);
    EXPECT_EQ(*s->imageName(), "box_40x20.png");
    frames(30);
    EXPECT_EQ(*s->imageName(), "frame_30x30.png");
    EXPECT_EQ(s->contentSize(), (Size{30, 30}));
    // Another second shows that the first image is not put back after the end.
    frames(60);
    EXPECT_EQ(*s->imageName(), "frame_30x30.png");
}

// Unlike an animation step, which takes the new image's 30x30 size, setTexture changes the image
// and leaves the content size at 40x20.
TEST_F(ActionsTest, SetTextureKeepsTheRectangle) {
    Layer* layer = runLayer();
    auto* s = layer->addChild(Sprite::create("box_40x20.png"));
    s->setTexture("frame_30x30.png");
    EXPECT_EQ(*s->imageName(), "frame_30x30.png");
    EXPECT_EQ(s->contentSize(), (Size{40, 20}));
}

TEST_F(ActionsTest, RepeatForeverRestartsWithoutLosingTime) {
    Layer* layer = runLayer();
    Node* n = layer->addChild(std::make_unique<Node>());
    n->runAction(repeatForever(rotateBy(0.2, 10)));
    frames(60);  // five full turns of 10 degrees in one second
    // A turn lasts 12 frames, so dropping even one frame at a restart would lose about 0.83
    // degrees, far more than the tolerance.
    EXPECT_NEAR(n->rotation(), 50, 1e-2);
}

TEST_F(ActionsTest, ScaleRotateAndFadeSetAbsoluteValues) {
    Layer* layer = runLayer();
    Node* n = layer->addChild(std::make_unique<Node>());
    // Starting away from 1 tells an absolute scale from a relative one: multiplying 2 by 0.5 would
    // give 1, not 0.5.
    n->setScale(2);
    n->setOpacity(100);
    n->runAction(scaleTo(0.5, 0.5f));
    n->runAction(rotateTo(0.5, -5));
    n->runAction(fadeOut(0.5));
    frames(30);
    EXPECT_FLOAT_EQ(n->scaleX(), 0.5f);
    EXPECT_FLOAT_EQ(n->rotation(), -5);
    EXPECT_EQ(n->opacity(), 0);
}

TEST_F(ActionsTest, StoppingActionsFromInsideAnActionIsSafe) {
    Layer* layer = runLayer();
    Node* n = layer->addChild(std::make_unique<Node>());
    int after = 0;
    n->runAction(sequence(call([n] { n->stopAllActions(); }), call([&] { ++after; })));
    // The second frame catches a sequence that halts for the current frame but resumes in the
    // next.
    frames(2);
    EXPECT_EQ(after, 0) << "a stopped sequence must not go on";
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, StoppingActionsFromInsideANestedActionStopsTheWholeNest) {
    // The stop comes from a call deep inside a composite; nothing after it,
    // at any depth, may run in that frame or later.
    struct Case {
        const char* name;
        // Each case builds its own nest around the same two callbacks, so only the shape of the
        // nest differs.
        std::function<ActionPtr(std::function<void()> stop, std::function<void()> after)> make;
    };
    const Case cases[] = {
        {"sequence in a sequence",
         [](auto stop, auto after) { return sequence(sequence(call(stop), call(after)), call(after)); }},
        {"sequence in a sequence in a sequence",
         [](auto stop, auto after) { return sequence(sequence(sequence(call(stop), call(after)), call(after))); }},
        {"repeat of a sequence",
         [](auto stop, auto after) { return repeatForever(sequence(call(stop), call(after))); }},
        {"repeat in a sequence",
         [](auto stop, auto after) { return sequence(repeatForever(sequence(call(stop), call(after))), call(after)); }},
        {"sequence after a delay, in a repeat",
         [](auto stop, auto after) { return repeatForever(sequence(delay(0.1), sequence(call(stop), call(after)))); }},
    };
    for (const Case& c : cases) {
        // A new layer, node and counter for each case keep one failure from spilling into the
        // next.
        Layer* layer = runLayer();
        Node* n = layer->addChild(std::make_unique<Node>());
        int after = 0;
        n->runAction(c.make([n] { n->stopAllActions(); }, [&after] { ++after; }));
        // Half a second gets past the 0.1 s delay in the last case and leaves time for a repeat
        // that was not stopped to come round again.
        frames(30);
        EXPECT_EQ(after, 0) << c.name << ": a step after the stop still ran";
        EXPECT_EQ(n->numberOfRunningActions(), 0u) << c.name;
    }
}

TEST_F(ActionsTest, StoppingActionsInsideARepeatedSequenceStopsItsMove) {
    Layer* layer = runLayer();
    Node* n = layer->addChild(std::make_unique<Node>());
    // The move would cover 10 units a frame, so even one frame of it after the stop would show in
    // the position.
    n->runAction(repeatForever(sequence(call([n] { n->stopAllActions(); }), moveBy(1, {600, 0}))));
    frames(60);
    EXPECT_FLOAT_EQ(n->position().x, 0) << "the move after the stop moved the node";
}

TEST_F(ActionsTest, AnEasedAnimationThatOvershootsShowsItsEndFrames) {
    // Back-in-out easing takes time below 0 and above 1: the frame index
    // must be clamped while still a floating-point number.
    Layer* layer = runLayer();
    auto* s = layer->addChild(Sprite::create("box_40x20.png"));
    // The first image differs from the one the sprite was created with, so seeing it proves that
    // the animation set it.
    s->runAction(easeBackInOut(animate({"frame_30x30.png", "box_40x20.png"}, 0.5)));
    // Two images at 0.5 s each make one second, so three frames are 0.05 of the way, where the
    // eased time is still below 0.
    frames(3);
    EXPECT_EQ(*s->imageName(), "frame_30x30.png") << "before the start the first frame shows";
    // 63 frames in all carry the animation past its end.
    frames(60);
    EXPECT_EQ(*s->imageName(), "box_40x20.png");
}
