// One-shot timers, node geometry and conversions.
#include "engine_fixture.h"

using namespace kel;

namespace {
// tick() and tock() raise the same count, so one test body can check either form of member through
// `fired`. other() has its own count to show that timers of different members do not mix.
struct Counter : Layer {
    int fired = 0;
    int firedOther = 0;
    void tick(float) { ++fired; }
    void tock() { ++fired; }
    void other() { ++firedOther; }
};

// Schedules one of the counter's members, by the member's form.
struct TimerForm {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*schedule)(Counter&, float delay);
};
// The names become part of the test names, so they may hold only letters, digits and underscores
// and must differ.
const TimerForm kTimerForms[] = {
    {"member_without_argument", [](Counter& c, float d) { c.scheduleOnce(&Counter::tock, d); }},
    {"member_taking_the_delay", [](Counter& c, float d) { c.scheduleOnce(&Counter::tick, d); }},
};
}  // namespace

class TimersTest : public EngineTest {};
class TimerFormsTest : public EngineTest, public ::testing::WithParamInterface<TimerForm> {};

// The checks tell three behaviours apart. A restarted timer would fire at 1.5 s and leave the
// count at 0 after 1 s; a second timer would bring it to 2 by 2 s; an ignored request leaves it at
// 1 both times.
TEST_P(TimerFormsTest, PendingOneShotTimerIsNotRestarted) {
    auto scene = Scene::create();
    // The raw pointer is taken before the scene is moved into the director. Moving the owner does
    // not move the node, so it stays valid while the scene lives.
    auto* c = scene->addChild(std::make_unique<Counter>());
    Director::instance().runWithScene(std::move(scene));
    GetParam().schedule(*c, 1.0f);
    frames(30);
    GetParam().schedule(*c, 1.0f);  // asked again half-way: ignored
    // Asked for at 0.5 s, so it is due at 0.75 s, while the first member's timer is still pending.
    c->scheduleOnce(&Counter::other, 0.25f);  // another member: a timer of its own
    frames(30);
    EXPECT_EQ(c->fired, 1) << "fires 1 s after the first request";
    EXPECT_EQ(c->firedOther, 1) << "a pending timer of one member does not hold back another member's";
    frames(60);
    EXPECT_EQ(c->fired, 1) << "the second request did not start a timer of its own";
    // Half a second is 30 frames, so the new timer fires within the frames run next.
    GetParam().schedule(*c, 0.5f);  // after it fired, a new one runs
    frames(30);
    EXPECT_EQ(c->fired, 2);
}

INSTANTIATE_TEST_SUITE_P(BothForms, TimerFormsTest, ::testing::ValuesIn(kTimerForms),
                         [](const ::testing::TestParamInfo<TimerForm>& info) { return std::string(info.param.name); });

namespace {
// Counts its timer's calls and its own end in variables that outlive it.
struct Watched : Layer {
    Watched(int& fired, bool& destroyed) : fired_(fired), destroyed_(destroyed) {}
    ~Watched() override { destroyed_ = true; }
    void tick(float) { ++fired_; }
    int& fired_;
    bool& destroyed_;
};
// A node whose timer removes another node when it fires.
struct Remover : Layer {
    Node* victim = nullptr;
    void removeVictim() { victim->removeFromParent(); }
};
}  // namespace

TEST_F(TimersTest, TimerDiesWithItsNode) {
    struct Case {
        const char* what;
        bool viaParent;     // the node's parent is removed, not the node itself
        bool atTheDueFrame; // removed by a timer firing in the frame the node's timer comes due
    };
    const Case cases[] = {
        {"the node removed before its timer is due", false, false},
        {"its parent removed before the timer is due", true, false},
        {"the node removed by another timer in the frame its own comes due", false, true},
        {"its parent removed by another timer in the frame the node's comes due", true, true},
    };
    for (const Case& c : cases) {
        int fired = 0;
        bool destroyed = false;
        auto scene = Scene::create();
        // Added first, so its timer fires first in a frame where both are due.
        auto* remover = scene->addChild(std::make_unique<Remover>());
        auto* sibling = scene->addChild(std::make_unique<Counter>());
        // Under the scene, the node comes after the remover in the same walk.
        Node* parent = c.viaParent ? static_cast<Node*>(scene->addChild(std::make_unique<Layer>())) : scene.get();
        auto* watched = parent->addChild(std::make_unique<Watched>(fired, destroyed));
        Director::instance().runWithScene(std::move(scene));
        watched->scheduleOnce(&Watched::tick, 0.5f);
        sibling->scheduleOnce(&Counter::tick, 0.5f);  // so the frames below reach the delay
        remover->victim = c.viaParent ? parent : watched;
        if (c.atTheDueFrame) remover->scheduleOnce(&Remover::removeVictim, 0.5f);
        else remover->victim->removeFromParent();
        frames(60);  // with the timer outliving its node, a use-after-free
        EXPECT_EQ(fired, 0) << c.what << ": the timer ran for a removed node";
        EXPECT_TRUE(destroyed) << c.what << ": the removed node (and its timer) still exists";
        EXPECT_EQ(sibling->fired, 1) << c.what << ": a sibling's timer of the same delay did not fire";
    }
}

TEST_F(TimersTest, TimersOfANodeOutsideTheRunningSceneDoNotRun) {
    runLayer();
    // Lives on the stack and is never added to the running layer. Its timer would be due after 6
    // frames, so 30 leave ample time for a wrong firing.
    Counter detached;
    detached.scheduleOnce(&Counter::tick, 0.1f);
    frames(30);
    EXPECT_EQ(detached.fired, 0);
}

class GeometryTest : public EngineTest {};

TEST_F(GeometryTest, BoundingBoxFollowsAnchorScaleAndRotation) {
    struct Case {
        const char* what;
        Vec2 anchor;
        float sx, sy, rot;
        // The upright box around the sprite after scaling and turning. "Scaled and turned" makes
        // 40 x 20 into 80 x 20, then 20 x 80 by the quarter turn; centred on (100, 100), its lower
        // corner is (90, 60).
        Rect expected;
    };
    // A 40 x 20 sprite at (100, 100).
    const Case cases[] = {
        {"centre anchor", {0.5f, 0.5f}, 1, 1, 0, {{80, 90}, {40, 20}}},
        {"left anchor", {0, 0.5f}, 1, 1, 0, {{100, 90}, {40, 20}}},
        {"per-axis scale", {0.5f, 0.5f}, 2, 0.5f, 0, {{60, 95}, {80, 10}}},
        {"quarter turn", {0.5f, 0.5f}, 1, 1, 90, {{90, 80}, {20, 40}}},
        {"scaled and turned", {0.5f, 0.5f}, 2, 1, 90, {{90, 60}, {20, 80}}},
    };
    for (const Case& c : cases) {
        auto s = Sprite::create("box_40x20.png");
        s->setPosition(100, 100);
        s->setAnchorPoint(c.anchor);
        s->setScale(c.sx, c.sy);
        s->setRotation(c.rot);
        Rect b = s->boundingBox();
        EXPECT_NEAR(b.minX(), c.expected.minX(), 1e-3) << c.what;
        EXPECT_NEAR(b.minY(), c.expected.minY(), 1e-3) << c.what;
        EXPECT_NEAR(b.size.width, c.expected.size.width, 1e-3) << c.what;
        EXPECT_NEAR(b.size.height, c.expected.size.height, 1e-3) << c.what;
    }
}

TEST_F(GeometryTest, ContainsAndOverlapIncludeTheEdges) {
    Rect r{{0, 0}, {10, 10}};
    EXPECT_TRUE(r.containsPoint({10, 10}));
    EXPECT_TRUE(r.containsPoint({0, 5}));
    EXPECT_FALSE(r.containsPoint({10.01f, 5}));
    EXPECT_TRUE(r.intersectsRect({{10, 10}, {5, 5}})) << "touching corners overlap";
    // A gap of half a unit along x is enough to part them, though the two share the edge y = 0.
    EXPECT_FALSE(r.intersectsRect({{10.5f, 0}, {5, 5}}));
}

TEST_F(GeometryTest, LayerScalesAboutItsCentre) {
    Layer* layer = runLayer();
    layer->setScaleY(0.8f);
    // The design centre stays put; the top edge comes down by 20 %.
    Vec2 centre = layer->convertToWorldSpace({384, 512});
    EXPECT_NEAR(centre.y, 512, 1e-3);
    Vec2 top = layer->convertToWorldSpace({384, 1024});
    // The distance to the centre shrinks from 512 to 409.6, so the top edge lands at 921.6.
    EXPECT_NEAR(top.y, 512 + 512 * 0.8, 1e-3);
}

TEST_F(GeometryTest, ConversionThroughAScaledParent) {
    Layer* layer = runLayer();
    layer->setScaleY(0.8f);
    Node* child = layer->addChild(std::make_unique<Node>());
    child->setPosition(100, 0);
    child->setAnchorPoint({0, 0});
    child->setScale(2);
    Vec2 screen{300, 512};
    Vec2 local = child->convertToNodeSpace(screen);
    // The layer is scaled in y only, so x stays 300 there; less the child's 100 and halved by its
    // scale, that is 100.
    EXPECT_NEAR(local.x, 100, 1e-3);
    // Screen y 512 is layer y 512 (the centre) and child y 256.
    EXPECT_NEAR(local.y, 256, 1e-3);
    Vec2 back = child->convertToWorldSpace(local);
    EXPECT_NEAR(back.x, screen.x, 1e-3);
    EXPECT_NEAR(back.y, screen.y, 1e-3);
}

TEST_F(GeometryTest, DrawOrderIsZThenArrival) {
    Layer* layer = runLayer();
    auto* a = layer->addChild(std::make_unique<Node>(), 5);
    auto* b = layer->addChild(std::make_unique<Node>(), 0);
    auto* c = layer->addChild(std::make_unique<Node>(), 5);
    auto sorted = layer->sortedChildren();
    // b comes first by its lower z. a and c share z 5, so only the order of adding puts a ahead of
    // c.
    EXPECT_EQ(sorted, (std::vector<Node*>{b, a, c}));
}

// A held tool is lifted onto another layer and later put back: it keeps
// its actions on the way, and back home it is drawn where it was before.
TEST_F(GeometryTest, ReparentKeepsActionsAndRestoresDrawOrder) {
    Layer* layer = runLayer();
    auto* home = layer->addChild(std::make_unique<Node>(), 0);
    auto* top = layer->addChild(std::make_unique<Node>(), 40);
    auto* before = home->addChild(std::make_unique<Node>(), 0);
    auto* moved = home->addChild(std::make_unique<Node>(), 3);
    // Has the same z as `moved`, so only the order of arrival decides which of the two is drawn
    // first once `moved` is back.
    auto* after = home->addChild(std::make_unique<Node>(), 3);
    auto* grandchild = moved->addChild(std::make_unique<Node>());
    moved->runAction(moveBy(1.0, {60, 0}));

    moved->reparent(top, 7);
    EXPECT_EQ(moved->parent(), top);
    EXPECT_EQ(moved->localZOrder(), 7);
    EXPECT_EQ(grandchild->parent(), moved) << "the subtree goes with it";
    EXPECT_EQ(home->sortedChildren(), (std::vector<Node*>{before, after}));
    EXPECT_EQ(top->sortedChildren(), (std::vector<Node*>{moved}));
    frames(30);
    // 30 frames are half of the one-second move, so 30 of its 60 units. The margin of 1.5 is one
    // and a half frames of travel.
    EXPECT_NEAR(moved->position().x, 30, 1.5) << "its move goes on under the new parent";

    // A node that counted as newly arrived on its return would be sorted after its sibling of
    // equal z, giving {before, after, moved}.
    moved->reparent(home, 3);
    EXPECT_EQ(home->sortedChildren(), (std::vector<Node*>{before, moved, after}))
        << "back home it is drawn before the sibling that came after it";
    EXPECT_TRUE(top->sortedChildren().empty());

    // `grandchild` hangs below `moved`, so accepting this would make a ring of parents cut off
    // from the scene. The refusal must leave the old parent in place.
    moved->reparent(grandchild, 0);  // under itself: refused
    EXPECT_EQ(moved->parent(), home);
}

namespace {
// The first callback schedules the second from inside the timer run, and the second notes the
// frame it fires in.
struct Chain : Layer {
    std::vector<int> firedAt;
    int frame = 0;
    void first(float) { scheduleOnce(&Chain::second, 0.5f); }
    void second(float) { firedAt.push_back(frame); }
};
}  // namespace

TEST_F(TimersTest, TimerScheduledFromATimerCountsFromTheNextFrame) {
    auto scene = Scene::create();
    auto* c = scene->addChild(std::make_unique<Chain>());
    Director::instance().runWithScene(std::move(scene));
    c->scheduleOnce(&Chain::first, 0.5f);
    // The loop counts in the node's own field, so second() can record the current frame. A new
    // timer that also counted the frame it was made in would fire at 59, not 60. Running on to 70
    // shows that it fires only once.
    for (c->frame = 1; c->frame <= 70; ++c->frame) frames(1);
    EXPECT_EQ(c->firedAt, (std::vector<int>{60})) << "0.5 s after the first timer fired at frame 30";
}
