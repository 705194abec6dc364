// The surgery selection screen, played through the runner.
#include <gtest/gtest.h>

#include <set>

#include "sim/sim_harness.h"

using namespace simtest;

namespace {
// The selection screen adds 44 to the touch's y before testing, so the hit
// area of every target lies 44 units below where it is drawn.
// The middle of a node as it is drawn.
Point hitPoint(const Json& node) { return worldCentre(node); }
// The screen a session starts on is itself the first scene event, so tests that leave the
// selection expect two events and read the way out at index 1.
Session onSelection() {
    Session s("Level_Screen");
    return s;
}
}  // namespace

TEST(SelectionScreen, IconsBounceIntoPlaceAndAnAdIsRequested) {
    Session s = onSelection();
    // By 1.1 s the icons must stand at their resting places. The sliding-icon test below taps at
    // 0.5 s, while they are still on their way.
    s.wait(1.1);
    Trace t = s.look();
    struct Case {
        const char* icon;
        double x, y;
    };
    for (Case c : {Case{"eyeSurgeryIcon", 215, 700}, Case{"faceSurgeryIcon", 570, 700}, Case{"lipsSurgeryIcon", 384, 300}}) {
        EXPECT_NEAR(t.get(c.icon)["x"].get<double>(), c.x, 1e-3) << c.icon;
        EXPECT_NEAR(t.get(c.icon)["y"].get<double>(), c.y, 1e-3) << c.icon;
    }
    EXPECT_EQ(t.count("host", "method", "showFullAd"), 1u);
    EXPECT_TRUE(t.has("log", "text", "Android full screen called"));
}

TEST(SelectionScreen, FaceIconEntersTheFaceSurgeryOneSecondLaterThroughAPageTurn) {
    Session s = onSelection();
    s.wait(1.2);
    // The tap falls at 1.2 s and the scene change is due one second later, at 2.2 s. Waiting 1.5 s
    // carries the script to about 2.7 s, so the change is inside the trace.
    s.tap(hitPoint(s.node("faceSurgeryIcon"))).wait(1.5);
    Trace t = s.run();
    auto bursts = t.of("particle");
    ASSERT_EQ(bursts.size(), 1u);
    static const std::set<std::string> kFiles = {"yanhua.plist", "dress.plist", "ExplodingRing.plist",
                                                 "Tool_Completion.plist"};
    // The burst may come from any of these four files, so the test checks membership instead of
    // one name.
    EXPECT_TRUE(kFiles.count(bursts[0]["file"])) << bursts[0].dump();
    EXPECT_EQ(bursts[0]["parent"], "Level_Screen");
    // The list holds what sounded from the tap on and is compared whole, so a second sound after
    // the tap would fail the test too.
    EXPECT_EQ(t.sounds(1.2), (std::vector<std::string>{"spa_glitter.mp3"}));
    auto scenes = t.of("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1]["to"], "Face_SurgeryView");
    EXPECT_EQ(scenes[1]["transition"], "page_turn");
    EXPECT_NEAR(scenes[1]["t"].get<double>(), 2.2, 0.02);
}

TEST(SelectionScreen, SecondIconTapChangesTheSurgeryButNotTheMoment) {
    Session s = onSelection();
    s.wait(1.2);
    // Both points are read before the first tap, so the second tap aims at the icon's resting
    // place whatever the first tap sets going.
    Point eye = hitPoint(s.node("eyeSurgeryIcon"));
    Point face = hitPoint(s.node("faceSurgeryIcon"));
    s.tap(eye).wait(0.5).tap(face).wait(1);
    Trace t = s.run();
    EXPECT_EQ(t.of("particle").size(), 2u) << "each tap plays a burst";
    EXPECT_EQ(t.of("sfx_stop_all").size(), 2u) << "each burst first stops the previous one's sounds";
    auto scenes = t.of("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1]["to"], "Face_SurgeryView") << "the surgery tapped last";
    // The taps fall at 1.2 s and 1.7 s. A delay restarted by the second tap would end at 2.7 s;
    // the expected 2.2 s shows that the first tap's delay runs on and just the destination is
    // replaced.
    EXPECT_NEAR(scenes[1]["t"].get<double>(), 2.2, 0.02) << "one second after the first tap";
}

TEST(SelectionScreen, TapOnASlidingIconPlacesTheBurstWhereTheIconWas) {
    Session s = onSelection();
    s.wait(0.5);
    // The position is read just before the tap, while the icon is moving. A burst placed at the
    // icon's final position (570, 700), or one that moved along with the icon, would miss this
    // point.
    Json face = s.node("faceSurgeryIcon");
    s.tap(hitPoint(face)).wait(0.1);
    Trace t = s.run();
    auto bursts = t.of("particle");
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_NEAR(bursts[0]["x"].get<double>(), face["x"].get<double>(), 1e-3);
    EXPECT_NEAR(bursts[0]["y"].get<double>(), face["y"].get<double>(), 1e-3);
}

TEST(SelectionScreen, IconsAnswerOnTheirPicturesAndAFingerRoundThem) {
    Session s = onSelection();
    s.wait(1.2);
    Json face = s.node("faceSurgeryIcon");
    auto& w = face["world"];
    // The world array holds left, bottom, width and height. The touch stays on the vertical middle
    // line of the icon, so only the y of each case decides whether it selects.
    double x = w[0].get<double>() + w[2].get<double>() / 2;
    double bottom = w[1].get<double>(), top = w[1].get<double>() + w[3].get<double>();
    struct Case {
        const char* where;
        double y;
        bool selects;
    };
    for (Case c : {Case{"1 above the lower edge", bottom + 1, true}, Case{"1 below the upper edge", top - 1, true},
                   Case{"the drawn centre", (bottom + top) / 2, true}, Case{"40 below the lower edge", bottom - 40, true},
                   Case{"40 above the upper edge", top + 40, true}, Case{"150 above the upper edge", top + 150, false}}) {
        // Each case works on a copy of the session, so its script is the shared wait plus one tap,
        // and the burst count cannot include another case's tap.
        Session tap = s;
        tap.tap({x, c.y}).wait(0.1);
        EXPECT_EQ(tap.run().of("particle").size(), c.selects ? 1u : 0u) << c.where;
    }
}

TEST(SelectionScreen, HomeFadesToTheTitleInOneSecond) {
    Session s = onSelection();
    s.wait(1.2);
    s.tap(hitPoint(s.node("homeButton"))).wait(1.5);
    Trace t = s.run();
    EXPECT_EQ(t.sounds(1.2).front(), "Tap.mp3");
    auto scenes = t.of("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1]["to"], "Main_Screen");
    EXPECT_EQ(scenes[1]["transition"], "fade");
    // The back key below fades to the same screen in 0.3 s, so the duration tells the two ways out
    // apart.
    EXPECT_DOUBLE_EQ(scenes[1]["duration"].get<double>(), 1.0);
}

TEST(SelectionScreen, BackKeyReturnsToTheTitleAndNeverAsksToExit) {
    Trace t = runSim("wait 1\nkey back\nwait 1\n", {"Level_Screen"});
    auto scenes = t.of("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1]["to"], "Main_Screen");
    EXPECT_EQ(scenes[1]["transition"], "fade");
    EXPECT_DOUBLE_EQ(scenes[1]["duration"].get<double>(), 0.3);
    // The name must match the recorded method letter by letter, because this check also passes for
    // a string that never occurs.
    EXPECT_FALSE(t.has("host", "method", "extiDialog"));
}

// The selection screen takes no lock of its own, so input comes back as the
// transition into it ends, whichever screen it came from and whatever lock
// that screen held.
TEST(SelectionScreen, InputComesBackAtTheEndOfTheTransitionIntoIt) {
    struct Case {
        const char* name;
        const char* from;
        double at;  // when the way out is taken
        const char* leave;
        double transition;
    };
    const Case cases[] = {
        {"Play on the title", "", 2.5, nullptr, 1.0},
        {"back key of a surgery scene", "Face_SurgeryView", 1.5, "key back", 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty name starts the game on the title. A null leave means that the way out is the
        // play button and not a script line.
        Session s(c.from);
        s.wait(c.at);
        if (c.leave) s.add(c.leave);
        else s.tap(boxCentre(s.node("playButton")));
        s.wait(c.transition + 0.5);
        Trace t = s.run();
        ASSERT_EQ(t.scenes().back(), "Level_Screen");
        // Reading from the moment of leaving drops the earlier screen's own input changes. Exactly
        // two events may remain: for Play, off at 2.5 s and on at 3.5 s; for the back key, off at
        // 1.5 s and on at 1.8 s.
        auto input = t.of("input", c.at);
        ASSERT_EQ(input.size(), 2u);
        EXPECT_EQ(input[0]["enabled"], false);
        EXPECT_NEAR(input[0]["t"].get<double>(), c.at, 0.02) << "input was not off from the start of the transition";
        EXPECT_EQ(input[1]["enabled"], true);
        EXPECT_NEAR(input[1]["t"].get<double>(), c.at + c.transition, 0.02) << "input did not come back at its end";
    }
}

TEST(SelectionScreen, EveryEntryRequestsOneAd) {
    // Title -> selection -> title (back) -> selection again.
    Session s;
    s.wait(2.5);
    // The button's centre is read once and used for both visits, so the title must have settled
    // again before the second tap; the 3 s wait after the back key allows for that.
    Point play = boxCentre(s.node("playButton"));
    s.tap(play).wait(2).add("key back").wait(3).tap(play).wait(2);
    Trace t = s.run();
    EXPECT_EQ(t.scenes(), (std::vector<std::string>{"Main_Screen", "Level_Screen", "Main_Screen", "Level_Screen"}));
    // Two entries to the selection give two requests, so the visits to the title in between must
    // add none.
    EXPECT_EQ(t.count("host", "method", "showFullAd"), 2u);
}
