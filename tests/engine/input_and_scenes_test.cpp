// Touch priority, menus, the dispatch switch, keys and scene transitions.
#include "engine_fixture.h"

using namespace kel;

namespace {
// A layer that records what its listener receives.
struct Listening : Layer {
    // Events in order of arrival. Tests compare the whole list, so an unexpected extra event fails
    // them as well as a missing one.
    std::vector<std::string> got;
    // The answer given to a touch that begins; with false the layer declines it and hears no more
    // of that touch.
    bool claim = true;
    // With swallow set, a touch this layer claims stops here and is not passed to listeners
    // beneath. The callbacks capture this, so the listener must not outlive the layer it is
    // registered for.
    void listen(bool swallow) {
        TouchListener l;
        l.swallow = swallow;
        l.began = [this](const Touch&) { got.push_back("began"); return claim; };
        l.moved = [this](const Touch&) { got.push_back("moved"); };
        l.ended = [this](const Touch&) { got.push_back("ended"); };
        EventDispatcher::instance().addTouchListener(this, std::move(l));
    }
    void onKeyReleased(int code) override { got.push_back("key " + std::to_string(code)); }
    // Timer target for scheduleOnce; the float it is passed is not used.
    void wake(float) { got.push_back("timer"); }
};

void tap(Vec2 p) {
    auto& d = EventDispatcher::instance();
    d.touchBegan(p);
    d.touchEnded(p);
}
}  // namespace

class InputTest : public EngineTest {
protected:
    // A scene whose layer listens, with a menu of one 40 x 20 button at (100, 100) above it.
    Listening* layer = nullptr;
    Menu* menu = nullptr;
    int pressed = 0;
    void SetUp() override {
        EngineTest::SetUp();
        auto scene = Scene::create();
        // The scene owns this layer and the menu below. The plain pointers stay good after the
        // scene moves into the director, as long as it is not released.
        layer = scene->addChild(std::make_unique<Listening>());
        layer->listen(false);
        auto button = ImageButton::create("box_40x20.png", "box_40x20.png", [this](ImageButton*) { ++pressed; });
        menu = layer->addChild(Menu::createWith(std::move(button)), 10);
        menu->setPosition(100, 100);
        Director::instance().runWithScene(std::move(scene));
    }
};

TEST_F(InputTest, EnabledMenuClaimsAndSwallowsATouchOnItsButton) {
    tap({100, 100});
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(layer->got.empty()) << "the layer below must not see a swallowed touch";
}

TEST_F(InputTest, DisabledMenuLetsTheTouchThrough) {
    menu->setEnabled(false);
    tap({100, 100});
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(layer->got, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(InputTest, TouchBesideTheButtonGoesToTheLayer) {
    tap({300, 300});
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(layer->got, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(InputTest, ButtonFiresOnlyWhenTheTouchEndsOverIt) {
    auto& d = EventDispatcher::instance();
    d.touchBegan({100, 100});
    d.touchMoved({300, 300});
    // The press began on the button, but (300, 300) is far outside its 40 x 20 area, so the
    // callback must not run.
    d.touchEnded({300, 300});
    EXPECT_EQ(pressed, 0);
}

TEST_F(InputTest, PressedButtonRemovedMidTouchIsForgotten) {
    // The button goes (its screen rebuilt it) while a finger holds it; the
    // rest of that touch must not reach the destroyed button.
    auto& d = EventDispatcher::instance();
    d.touchBegan({100, 100});
    menu->children().front()->removeFromParent();
    frames(1);  // the removed button is destroyed
    d.touchMoved({101, 100});
    d.touchEnded({100, 100});
    EXPECT_EQ(pressed, 0);
    tap({100, 100});
    EXPECT_EQ(pressed, 0) << "a menu without buttons claims nothing";
    // Both entries come from the second tap. The menu had claimed the first touch, and the rest of
    // it must not fall through to the layer when the button goes.
    EXPECT_EQ(layer->got, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(InputTest, ButtonThatReplacesAPressedOneIsNotPressedByThatTouch) {
    // The screen rebuilds its button in the same place while a finger holds
    // the old one. The new button was never pressed: the rest of that touch
    // neither shows it pressed nor fires it. (A new button of the same kind
    // often lands at the old one's address, so a menu that kept the old
    // pointer would take it for the pressed one.)
    auto& d = EventDispatcher::instance();
    d.touchBegan({100, 100});
    menu->children().front()->removeFromParent();
    frames(1);  // the removed button is destroyed
    int replacementFired = 0;
    auto* replacement = menu->addChild(
        ImageButton::create("box_40x20.png", "box_40x20.png", [&](ImageButton*) { ++replacementFired; }));
    // (101, 100) lies on the new button, so this move is the moment at which it could wrongly be
    // shown as pressed.
    d.touchMoved({101, 100});
    EXPECT_FALSE(replacement->isSelected()) << "the new button shows a press it never had";
    d.touchEnded({100, 100});
    EXPECT_EQ(replacementFired, 0) << "a touch that began on the old button fired the new one";
    tap({100, 100});
    EXPECT_EQ(replacementFired, 1) << "a touch of its own fires the new button";
    // Counts the old button's callback, so a late call to either button can be told from a call to
    // the other.
    EXPECT_EQ(pressed, 0);
}

TEST_F(InputTest, UnclaimedTouchGetsNoMovesOrEnd) {
    layer->claim = false;
    auto& d = EventDispatcher::instance();
    // Clear of the menu's button, so the layer itself is asked and declines.
    d.touchBegan({300, 300});
    d.touchMoved({310, 300});
    d.touchEnded({310, 300});
    EXPECT_EQ(layer->got, (std::vector<std::string>{"began"}));
}

TEST_F(InputTest, TopDrawnListenerIsAskedFirst) {
    auto* above = layer->addChild(std::make_unique<Listening>(), 5);
    above->listen(true);
    // The menu at order 10 is drawn over this child at order 5, but the point misses its button,
    // so the touch comes down to the child.
    tap({300, 300});
    EXPECT_EQ(above->got, (std::vector<std::string>{"began", "ended"}));
    EXPECT_TRUE(layer->got.empty());
}

TEST_F(InputTest, EverythingIsDroppedWhileInputIsLocked) {
    // Keys have to be enabled first, otherwise the key below would be ignored even without the
    // lock and prove nothing.
    layer->setKeyEventsEnabled(true);
    auto& d = EventDispatcher::instance();
    d.lockInput(layer);
    tap({100, 100});
    tap({300, 300});
    d.keyReleased(kKeyBack);
    d.unlockInput(layer);
    EXPECT_EQ(pressed, 0);
    EXPECT_TRUE(layer->got.empty()) << "events are dropped, not queued";
}

TEST_F(InputTest, TouchWhoseEndWasDroppedLeavesNothingStuck) {
    auto& d = EventDispatcher::instance();
    d.touchBegan({300, 300});
    d.lockInput(layer);
    d.touchEnded({300, 300});  // dropped
    d.unlockInput(layer);
    // No end ever arrived for the first touch, which the layer had claimed. If that claim lasted,
    // this tap might not reach the button.
    tap({100, 100});
    EXPECT_EQ(pressed, 1) << "the next touch starts afresh";
}

TEST_F(InputTest, KeysReachLayersThatEnabledThem) {
    EventDispatcher::instance().keyReleased(kKeyBack);
    EXPECT_TRUE(layer->got.empty());
    layer->setKeyEventsEnabled(true);
    EventDispatcher::instance().keyReleased(kKeyBack);
    // The entry ends in the numeric code, so this also fixes kKeyBack at 6.
    EXPECT_EQ(layer->got, (std::vector<std::string>{"key 6"}));
}

// Input is on only when no lock is held; the observer hears the switch
// change, not every lock.
TEST_F(InputTest, LocksAddUpAndTheSwitchObserverHearsOnlyRealChanges) {
    std::vector<bool> changes;
    auto& d = EventDispatcher::instance();
    d.setSwitchObserver([&](bool on) { changes.push_back(on); });
    Node* panel = layer->addChild(std::make_unique<Node>());
    d.lockInput(layer);
    d.lockInput(layer);  // held already: one release still ends it
    d.lockInput(panel);
    // Locks are held per node and not counted per call, so this one release ends both of the
    // layer's requests and leaves the panel as the holder.
    d.unlockInput(layer);
    EXPECT_FALSE(d.isEnabled()) << "another node still holds a lock";
    // Releasing a lock that is no longer held changes nothing and must not free the panel's.
    d.unlockInput(layer);
    d.unlockInput(panel);
    EXPECT_TRUE(d.isEnabled());
    d.lockInput(panel);
    panel->removeFromParent();
    // Removal alone leaves the node in existence; the sweep destroys it, and its lock is released
    // with it.
    layer->sweepRemovedChildren();
    EXPECT_TRUE(d.isEnabled()) << "a destroyed node's lock went with it";
    d.setSwitchObserver(nullptr);
    // Off at the layer's first lock, on when the panel lets go, off when the panel locks again, on
    // when it is destroyed: seven calls and one destruction give four changes.
    EXPECT_EQ(changes, (std::vector<bool>{false, true, false, true}));
}

class SceneTest : public EngineTest {
protected:
    // Builds a scene with one swallowing layer, whose name is what the director later reports as
    // layerName. out may be null when a test does not need the layer; otherwise the pointer is
    // good only while the scene lives.
    static std::unique_ptr<Scene> sceneWith(const std::string& name, Listening** out) {
        auto scene = Scene::create();
        auto* l = scene->addChild(std::make_unique<Listening>());
        l->setName(name);
        l->listen(true);
        if (out) *out = l;
        return scene;
    }
};

TEST_F(SceneTest, TransitionHoldsInputOffAndReleasesTheOutgoingScene) {
    Listening* first = nullptr;
    Listening* second = nullptr;
    auto& director = Director::instance();
    director.runWithScene(sceneWith("First", &first));
    bool firstTimerFired = false;
    // Due at 0.5 s, inside the one-second transition, so it would have fired by the check at 45
    // frames had it not been cancelled.
    first->scheduleOnce(&Listening::wake, 0.5f);
    Node* spinner = first->addChild(std::make_unique<Node>());
    spinner->runAction(rotateBy(1, 360));
    std::vector<std::string> replaced;
    // The observer holds a reference to the local list, which is why it is cleared at the end of
    // the test.
    director.setObserver({[&](const std::string& to, Transition, float) { replaced.push_back(to); }});

    director.replaceScene(sceneWith("Second", &second), Transition::Fade, 1.0f);
    director.applyPendingSceneChange();
    EXPECT_EQ(replaced, (std::vector<std::string>{"Second"}));
    EXPECT_FALSE(EventDispatcher::instance().isEnabled()) << "input is off from the start";
    frames(45);
    // Read while the transition still runs: the outgoing scene is released at its end, and first
    // and spinner go with it.
    firstTimerFired = std::find(first->got.begin(), first->got.end(), "timer") != first->got.end();
    EXPECT_FALSE(firstTimerFired) << "the outgoing scene's timers are cancelled";
    // 45 ticks are 0.75 s, or about 270 of the 360 degrees at an even speed; 200 leaves a margin.
    EXPECT_GT(spinner->rotation(), 200) << "its actions keep animating";
    EXPECT_TRUE(director.inTransition());
    // 45 + 15 ticks add up to the full second.
    frames(15);
    EXPECT_FALSE(director.inTransition()) << "the outgoing scene is released at the end";
    EXPECT_TRUE(EventDispatcher::instance().isEnabled()) << "input is on at the end";
    EXPECT_EQ(director.runningScene()->layerName(), "Second");
    director.setObserver({});
}

namespace {
// A screen layer that takes an input lock when it is built, as the title does.
struct LockingLayer : Listening {
    // Takes the lock at once. A positive time releases it through the layer's own timer; 0 sets no
    // timer, so the lock lasts until the layer is destroyed or unlock is called.
    void lockFor(float seconds) {
        EventDispatcher::instance().lockInput(this);
        if (seconds > 0) scheduleOnce(&LockingLayer::unlock, seconds);
    }
    void unlock(float) { EventDispatcher::instance().unlockInput(this); }
};
}  // namespace

// Whose lock decides when input comes back after a scene change.
TEST_F(SceneTest, InputComesBackAtTheEndOfATransitionUnlessTheIncomingSceneStillHoldsItsLock) {
    struct Case {
        const char* name;
        float outgoingLock;  // < 0: none; 0: a lock with no timer
        float incomingLock;  // likewise
        Transition transition;
        float duration;
        double inputOnAt;  // seconds after the change
    };
    // In each row the expected time is the longer of the transition and the incoming lock, with
    // the outgoing lock counting for nothing: a 0.3 s fade with a 2.3 s lock gives 2.3, a 0.5 s
    // fade with a 0.2 s lock gives 0.5.
    const Case cases[] = {
        {"no lock", -1, -1, Transition::Fade, 0.5f, 0.5},
        {"the outgoing scene's lock goes with it", 0, -1, Transition::Fade, 0.5f, 0.5},
        {"the outgoing scene's lock goes with it, no transition", 0, -1, Transition::None, 0, 0},
        {"the incoming scene's lock outlasts the fade", -1, 2.3f, Transition::Fade, 0.3f, 2.3},
        {"the incoming scene's lock outlasts the radial wipe", -1, 2.3f, Transition::RadialCW, 1.0f, 2.3},
        {"an incoming lock released mid-transition waits for its end", -1, 0.2f, Transition::Fade, 0.5f, 0.5},
        {"both scenes lock", 0, 1.5f, Transition::MoveInR, 1.0f, 1.5},
    };
    auto& director = Director::instance();
    auto& dispatcher = EventDispatcher::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases share one test body, so scenes and locks of the previous case are cleared here and
        // not by SetUp.
        director.reset();
        dispatcher.reset();
        auto first = Scene::create();
        auto* outgoing = first->addChild(std::make_unique<LockingLayer>());
        director.runWithScene(std::move(first));
        if (c.outgoingLock >= 0) outgoing->lockFor(c.outgoingLock);

        auto second = Scene::create();
        auto* incoming = second->addChild(std::make_unique<LockingLayer>());
        // Locked before the scene is handed over, as happens when a layer takes its lock while it
        // is being built.
        if (c.incomingLock >= 0) incoming->lockFor(c.incomingLock);
        director.replaceScene(std::move(second), c.transition, c.duration);
        director.applyPendingSceneChange();

        int frame = 0;
        // Counts ticks until input returns. The cap of 600, or 10 s, ends the loop if a lock is
        // never released, and the time check below then fails.
        while (!dispatcher.isEnabled() && frame < 600) {
            director.tick(1.0f / 60.0f);
            ++frame;
        }
        // One and a half ticks of tolerance: 2.3 s is 138 ticks, so 137 to 139 pass and 140 fails.
        EXPECT_NEAR(frame / 60.0, c.inputOnAt, 1.5 / 60) << "input came back at the wrong time";
        EXPECT_FALSE(director.inTransition());
    }
}

TEST_F(SceneTest, TheLeavingSceneHearsItAsItsTransitionBegins) {
    struct Leaving : Layer {
        // The counter lives outside the layer because it is read after the layer has been
        // destroyed.
        int* exits = nullptr;
        void onExit() override { ++*exits; }
    };
    int exits = 0;
    auto& director = Director::instance();
    auto first = Scene::create();
    first->addChild(std::make_unique<Leaving>())->exits = &exits;
    director.runWithScene(std::move(first));
    director.replaceScene(sceneWith("Second", nullptr), Transition::Fade, 0.5f);
    director.applyPendingSceneChange();
    EXPECT_EQ(exits, 1) << "told at the start of the transition";
    // About 0.67 s, past the 0.5 s fade, so the old scene has been released; that must not call
    // onExit a second time.
    frames(40);
    EXPECT_EQ(exits, 1) << "and only once";
}

TEST_F(SceneTest, ReplaceAskedForDuringATransitionWaitsAndTheLatestWins) {
    auto& director = Director::instance();
    director.runWithScene(sceneWith("First", nullptr));
    std::vector<std::string> replaced;
    director.setObserver({[&](const std::string& to, Transition, float) { replaced.push_back(to); }});
    director.replaceScene(sceneWith("Second", nullptr), Transition::RadialCW, 1.0f);
    director.applyPendingSceneChange();
    frames(10);
    director.replaceScene(sceneWith("Third", nullptr), Transition::Fade, 0.3f);
    // Replaces the waiting request for Third, which therefore never reaches the observer.
    director.replaceScene(sceneWith("Fourth", nullptr), Transition::Fade, 0.3f);
    frames(10);
    EXPECT_EQ(director.runningScene()->layerName(), "Second") << "nothing changes before the end";
    // 10 + 10 + 40 ticks complete the one-second wipe, and the waiting change starts without
    // another call from the test. runningScene already names the incoming scene while its fade
    // runs.
    frames(40);
    EXPECT_EQ(replaced, (std::vector<std::string>{"Second", "Fourth"}));
    EXPECT_EQ(director.runningScene()->layerName(), "Fourth");
    // 20 ticks are about 0.33 s, enough for the 0.3 s fade.
    frames(20);
    EXPECT_FALSE(director.inTransition());
    director.setObserver({});
}

TEST_F(SceneTest, ReplaceFromInsideAHandlerWaitsForTheHandlerToReturn) {
    auto& director = Director::instance();
    Listening* first = nullptr;
    director.runWithScene(sceneWith("First", &first));
    TouchListener l;
    l.swallow = true;
    l.began = [&](const Touch&) {
        director.replaceScene(sceneWith("Second", nullptr));
        first->got.push_back("still alive");  // the layer must outlive its own handler
        return true;
    };
    // The listener sits on a child drawn above the first layer, so it is asked first. That child
    // belongs to the scene being replaced, so changing scenes at once would destroy the handler
    // while it runs.
    EventDispatcher::instance().addTouchListener(first->addChild(std::make_unique<Node>(), 1), std::move(l));
    EventDispatcher::instance().touchBegan({10, 10});
    // No tick and no applyPendingSceneChange comes in between: the change is carried out before
    // touchBegan returns.
    EXPECT_EQ(director.runningScene()->layerName(), "Second");
}
