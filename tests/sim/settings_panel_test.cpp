// The title settings panel and the in-play panel, played through the runner.
#include <gtest/gtest.h>

#include "sim/sim_harness.h"

using namespace simtest;

namespace {
// The name must match the runner's exactly, so tag 3 looks up "buttonMenus[3]" in the last dump. A
// miss fails the test and yields the placeholder node, whose x of 0 then fails the position checks
// too.
Json menuOf(const Trace& t, int tag) { return t.get("buttonMenus[" + std::to_string(tag) + "]"); }
}  // namespace

// No tap is sent: the title's panel unfolds by itself and has come to rest after two seconds. Tag
// 1 rests at y = 100, tag 2 at -40 and tag 5 at 100 - 140 * 4 = -460.
TEST(TitlePanel, OpensDownwardsAtSetUpIntoAColumn140Apart) {
    Trace t = runSim("wait 2\ndump\n");
    for (int tag = 1; tag <= 5; ++tag) {
        Json m = menuOf(t, tag);
        EXPECT_NEAR(m["x"].get<double>(), 100, 1e-3) << "tag " << tag;
        EXPECT_NEAR(m["y"].get<double>(), 100 - 140 * (tag - 1), 1e-3) << "tag " << tag;
    }
}

// The title starts with its panel open, so the single tap on the cog closes it and all five menus
// must meet at (100, 100), where tag 1 also rests when open.
TEST(TitlePanel, OpeningAndClosingReturnsEveryButtonToItsSpot) {
    Session s;
    s.wait(2.5);
    s.tap(worldCentre(s.node("settingButton"))).wait(2);
    Trace t = s.look();
    for (int tag = 1; tag <= 5; ++tag) {
        Json m = menuOf(t, tag);
        EXPECT_NEAR(m["x"].get<double>(), 100, 1e-3) << "tag " << tag;
        EXPECT_NEAR(m["y"].get<double>(), 100, 1e-3) << "tag " << tag;
    }
}

TEST(TitlePanel, ASecondTapWithinOneSecondDoesNothing) {
    Session s;
    s.wait(2.5);
    Point more = worldCentre(s.node("moreButton"));
    // The third tap comes only 0.6 s after the ignored one, so it counts only if an ignored tap
    // does not start the one-second wait again.
    s.tap(more).wait(0.5).tap(more).wait(0.6).tap(more).wait(0.1);
    Trace t = s.run();
    EXPECT_EQ(t.count("host", "method", "moreGames"), 2u) << "taps at 0 s and 1.1 s count; the one at 0.5 s not";
    EXPECT_EQ(t.count("log", "text", "More_games"), 2u);
}

TEST(TitlePanel, ButtonsCallTheHost) {
    struct Case {
        const char* button;
        const char* method;
        // Compared as a whole list in playing order, so an extra sound fails just as a missing one
        // does.
        std::vector<std::string> sounds;
        const char* logLine;
    };
    const Case cases[] = {
        {"rateButton", "rateUs", {"Tap.mp3"}, "RATE US"},
        {"moreButton", "moreGames", {"Tap.mp3"}, "More_games"},
        {"shareButton", "shareApp", {"Tap.mp3", "Tap sound.mp3"}, nullptr},
    };
    for (const Case& c : cases) {
        Session s;
        s.wait(2.5);
        // node() replays the script to find the button but leaves no dump in it, so the run below
        // holds just the wait and this tap.
        s.tap(worldCentre(s.node(c.button))).wait(0.5);
        Trace t = s.run();
        EXPECT_EQ(t.count("host", "method", c.method), 1u) << c.button;
        // The tap lands at 2.5 s; counting from there leaves out whatever start-up played.
        EXPECT_EQ(t.sounds(2.5), c.sounds) << c.button;
        if (c.logLine) {
            EXPECT_TRUE(t.has("log", "text", c.logLine)) << c.button;
        }
    }
}

// The taps fall at 2.5 s and 4.0 s, further apart than the second in which a repeated tap is
// ignored.
TEST(TitlePanel, SoundButtonSwitchesSoundOffAndOnByVolume) {
    Session s;
    s.wait(2.5);
    Point sound = worldCentre(s.node("soundButton"));
    s.tap(sound).wait(1.5);
    Trace off = s.look();
    // "Tap.mp3" of the same tap starts before the volumes drop.
    auto after = [&](const Trace& t, double from) {
        // Merges three kinds of event into one list, so that their order relative to each other is
        // checked and not just their presence. Volumes appear as JSON prints them: a
        // floating-point zero gives "sfx_volume 0.0".
        std::vector<std::string> seq;
        for (auto& e : t.events)
            if (e["t"].get<double>() >= from && (e["ev"] == "sfx_play" || e["ev"] == "sfx_volume" || e["ev"] == "music_volume"))
                seq.push_back(e["ev"].get<std::string>() + (e.contains("file") ? " " + e["file"].get<std::string>()
                                                                              : " " + e["value"].dump()));
        return seq;
    };
    EXPECT_EQ(after(off, 2.5), (std::vector<std::string>{"sfx_play Tap.mp3", "sfx_volume 0.0", "music_volume 0.0"}));
    EXPECT_EQ(off.get("soundButton")["image"], "MainScreen_soundof.png");

    s.tap(sound).wait(0.5);
    Trace on = s.look();
    // This trace replays the first tap as well, and starting at 4.0 s leaves its events out. The
    // effects volume must be back at 1 before "Tap sound.mp3" starts.
    EXPECT_EQ(after(on, 4.0), (std::vector<std::string>{"sfx_play Tap.mp3", "sfx_volume 1.0", "music_volume 0.15",
                                                         "sfx_play Tap sound.mp3"}));
    EXPECT_TRUE(on.of("music_resume", 4.0).empty()) << "the toggle neither pauses nor resumes the music";
    EXPECT_EQ(on.get("soundButton")["image"], "MainScreen_soundon.png");
}

TEST(TitlePanel, TapOnAPanelButtonDoesNotReachTheTitle) {
    // The closed stack sits over the title layer; a panel tap must not play the title's jingle.
    Session s;
    s.wait(2.5);
    s.tap(worldCentre(s.node("settingButton"))).wait(0.2);
    Trace t = s.run();
    EXPECT_EQ(t.sounds(2.5), (std::vector<std::string>{"Tap.mp3"}));
}

TEST(TitlePanel, SoundSwitchedOffInASurgeryStaysOffOnTheTitle) {
    Session s("Face_SurgeryView");
    s.wait(2.5);
    s.tap(worldCentre(s.node("settingButton"))).wait(2);  // open the in-play panel
    s.tap(worldCentre(s.node("soundButton"))).wait(1.2);
    // Leaving takes half a second plus a 0.3 s transition, so the selection screen is up well
    // before the back key arrives.
    s.tap(worldCentre(s.node("homeButton"))).wait(1.5);  // to the selection screen
    s.add("key back").wait(1);                            // and on to the title
    Trace t = s.look();
    EXPECT_EQ(t.scenes().back(), "Main_Screen");
    EXPECT_EQ(t.get("soundButton")["image"], "MainScreen_soundof.png");
    auto last = t.of("music_volume").back();
    EXPECT_DOUBLE_EQ(last["value"].get<double>(), 0.0);
    // Starting at 3.0 s covers the sound tap at 4.5 s, the home tap at 5.7 s and the back key at
    // 7.2 s, but not the music of the scene's own start.
    EXPECT_TRUE(t.of("music_resume", 3.0).empty()) << "a panel made with sound off resumes nothing";
}

TEST(InPlayPanel, OpensAsARowToTheRightAndTurnsTheCog) {
    Session s("Face_SurgeryView");
    s.wait(2.5);
    s.tap(worldCentre(s.node("settingButton"))).wait(2);
    Trace open = s.look();
    for (int tag = 1; tag <= 5; ++tag) {
        Json m = menuOf(open, tag);
        // Tag 1 stays at x = 100 while tag 5 ends at 100 + 140 * 4 = 660.
        EXPECT_NEAR(m["x"].get<double>(), 100 + 140 * (tag - 1), 1e-3) << "tag " << tag;
        EXPECT_NEAR(m["y"].get<double>(), 100, 1e-3) << "tag " << tag;
    }
    EXPECT_NEAR(open.get("settingButton")["rot"].get<double>(), 180, 1e-3);
    s.tap(worldCentre(s.node("settingButton"))).wait(2);
    Trace closed = s.look();
    // Tag 5 has the longest way back, 560 units, so it stands for the whole row here.
    EXPECT_NEAR(menuOf(closed, 5)["x"].get<double>(), 100, 1e-3);
    EXPECT_NEAR(closed.get("settingButton")["rot"].get<double>(), 0, 1e-3) << "back to its first angle";
}

// Opened over a front-view patient, the row sits above the cap, inside the screen.
class InPlayPanelOverThePatient : public testing::TestWithParam<const char*> {};

TEST_P(InPlayPanelOverThePatient, OpenRowClearsTheCapAndStaysOnScreen) {
    Session s(GetParam());
    s.wait(2.5);
    s.tap(worldCentre(s.node("settingButton"))).wait(2);
    Trace open = s.look();
    const Json cap = open.get("capSprite");
    // World boxes start at their lower-left corner and y grows upwards, so the top is y plus
    // height. A cap at y = 600 with height 150 would need every button's bottom at 750 or more.
    double capTop = cap["world"][1].get<double>() + cap["world"][3].get<double>();
    for (const char* button : {"settingButton", "homeButton", "soundButton", "moreButton", "shareButton"}) {
        const Json b = open.get(button);
        double bottom = b["world"][1].get<double>(), top = bottom + b["world"][3].get<double>();
        EXPECT_GE(bottom, capTop) << button << " overlaps the cap";
        EXPECT_LE(top, 1024) << button << " runs off the top of the screen";
    }
}

// Each name reaches the test through GetParam() and becomes the session's first scene, so a
// further front-view scene needs only its name here.
INSTANTIATE_TEST_SUITE_P(FrontViewScenes, InPlayPanelOverThePatient,
                         testing::Values("Eye_SurgeryView", "Face_SurgeryView", "Lips_SurgeryView"));

TEST(InPlayPanel, HomeLeavesHalfASecondLaterThroughAQuickRadialWipe) {
    Session s("Face_SurgeryView");
    s.wait(2.5);
    s.tap(worldCentre(s.node("settingButton"))).wait(1.2);
    s.tap(worldCentre(s.node("homeButton"))).wait(1);
    Trace t = s.run();
    auto scenes = t.of("scene");
    // Fatal on purpose, since the checks below index scenes[1]. The first event is the entry into
    // the surgery, the second the way out.
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1]["to"], "Level_Screen");
    EXPECT_EQ(scenes[1]["transition"], "radial_cw");
    EXPECT_DOUBLE_EQ(scenes[1]["duration"].get<double>(), 0.3);
    // Home is tapped at 2.5 + 1.2 = 3.7 s, so the change is due at 4.2 s; 0.02 s allows slightly
    // more than one frame of 1/60 s.
    EXPECT_NEAR(scenes[1]["t"].get<double>(), 3.7 + 0.5, 0.02);
}

TEST(InPlayPanel, ShareHerePlaysOnlyTheTap) {
    Session s("Face_SurgeryView");
    s.wait(2.5);
    s.tap(worldCentre(s.node("settingButton"))).wait(2);
    s.tap(worldCentre(s.node("shareButton"))).wait(0.5);
    Trace t = s.run();
    EXPECT_EQ(t.count("host", "method", "shareApp"), 1u);
    // The cog's own tap sound came at 2.5 s and is left out by counting from the share tap at 4.5
    // s. The title's share button adds "Tap sound.mp3"; this one must not.
    EXPECT_EQ(t.sounds(4.5), (std::vector<std::string>{"Tap.mp3"}));
}
