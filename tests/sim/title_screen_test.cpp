// The title screen and start-up, played through the runner.
#include <gtest/gtest.h>

#include "sim/surgery_steps.h"

using namespace simtest;

namespace {
// Title-screen hit tests compare the touch with boxes in the layer's own
// space (the 0.85 squeeze is not undone), so a box centre is where to tap.
Point hitPoint(const Json& node) { return boxCentre(node); }
}  // namespace

TEST(TitleScreen, LaunchStartsMusicOpensThePanelPlaysTheJingleAndLocksInput) {
    Trace t = runSim("wait 3\n");
    ASSERT_EQ(t.exitCode, 0) << t.errors;
    auto music = t.of("music_play");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0]["file"], "mainmenu.mp3");
    EXPECT_EQ(music[0]["loop"], true);
    EXPECT_EQ(t.sounds(), (std::vector<std::string>{"Tap.mp3", "Kelmora.mp3"}))
        << "the panel's open tap, then the jingle";
    EXPECT_EQ(t.of("scene")[0]["to"], "Main_Screen");
    EXPECT_EQ(t.of("scene")[0]["transition"], "none");
    auto input = t.of("input");
    ASSERT_EQ(input.size(), 2u);
    EXPECT_EQ(input[0]["enabled"], false);
    EXPECT_DOUBLE_EQ(input[0]["t"].get<double>(), 0.0);
    EXPECT_EQ(input[1]["enabled"], true);
    EXPECT_NEAR(input[1]["t"].get<double>(), 2.3, 0.02);
    // Sound is on at every launch: the panel sets the music to 0.15 and resumes it.
    auto volumes = t.of("music_volume");
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_DOUBLE_EQ(volumes[1]["value"].get<double>(), 0.15);
    EXPECT_TRUE(t.has("platform_log", "tag", "main"));
}

TEST(TitleScreen, TapsAndBackKeyDuringTheFirstLockDoNothing) {
    Session s;
    Json play = s.wait(1).node("playButton");
    Json title = s.node("titleSprite");
    s.tap(hitPoint(play)).tap(hitPoint(title)).add("key back").wait(2);
    Trace t = s.run();
    EXPECT_EQ(t.sounds(), (std::vector<std::string>{"Tap.mp3", "Kelmora.mp3"}));
    EXPECT_FALSE(t.has("host", "method", "extiDialog"));
    EXPECT_EQ(t.scenes(), (std::vector<std::string>{"Main_Screen"}));
}

// The title's 2.3 s lock is its own: a fade that brings the title back
// (0.3 s for the back key, 1 s for the home button) ends inside it and must
// not cut it short.
TEST(TitleScreen, LockHoldsItsFullTimeAfterAReturnFromTheSelectionScreen) {
    struct Case {
        const char* name;
        double fade;
        void (*leave)(Session&);
    };
    const Case cases[] = {
        {"back key", 0.3, [](Session& s) { s.add("key back"); }},
        {"home button",
         1.0,
         [](Session& s) {
             s.tap(selectionTouch(s, "homeButton"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s("Level_Screen");
        s.wait(1.5);
        const double back = 1.5;
        c.leave(s);
        s.wait(c.fade + 0.2);
        Json play = s.node("playButton");
        Json title = s.node("titleSprite");
        // After the fade, inside the lock: Play, the title and the back key.
        s.tap(hitPoint(play)).tap(hitPoint(title)).add("key back");
        s.wait(2.3 - c.fade - 0.2 + 0.1);
        s.add("key back").wait(0.1);  // the lock is over: the exit dialog is asked for
        Trace t = s.run();

        EXPECT_EQ(t.scenes(), (std::vector<std::string>{"Level_Screen", "Main_Screen"}))
            << "Play was taken during the lock";
        EXPECT_EQ(t.count("sfx_play", "file", "Kelmora.mp3"), 1u) << "a title tap during the lock replayed the jingle";
        EXPECT_EQ(t.count("host", "method", "extiDialog"), 1u) << "only the back key after the lock may ask to exit";
        auto input = t.of("input", back);
        ASSERT_FALSE(input.empty());
        EXPECT_EQ(input.front()["enabled"], false);
        EXPECT_NEAR(input.front()["t"].get<double>(), back, 0.02);
        ASSERT_EQ(input.size(), 2u) << "input came back before the title's lock ended";
        EXPECT_NEAR(input[1]["t"].get<double>(), back + 2.3, 0.02) << "the lock did not last 2.3 s";
    }
}

TEST(TitleScreen, PlayLeadsToTheSelectionScreenThroughARadialWipe) {
    Session s;
    s.wait(2.5);
    s.tap(hitPoint(s.node("playButton"))).wait(1.5);
    Trace t = s.run();
    EXPECT_EQ(t.sounds(2.5), (std::vector<std::string>{"PLay_button.wav"}));
    auto scenes = t.of("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1]["to"], "Level_Screen");
    EXPECT_EQ(scenes[1]["transition"], "radial_cw");
    EXPECT_DOUBLE_EQ(scenes[1]["duration"].get<double>(), 1.0);
    EXPECT_EQ(t.count("host", "method", "showFullAd"), 1u) << "the selection screen asks for an ad";
    EXPECT_EQ(t.count("music_play", "file", "mainmenu.mp3"), 1u) << "the music goes on unchanged";
}

TEST(TitleScreen, TitleTapRestartsTheJingleAndLocksInputAgain) {
    Session s;
    s.wait(2.5);
    s.tap(hitPoint(s.node("titleSprite"))).wait(3);
    Trace t = s.run();
    auto after = t.of("sfx_stop_all", 2.5);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(t.sounds(2.5), (std::vector<std::string>{"Kelmora.mp3"}));
    auto input = t.of("input", 2.5);
    ASSERT_EQ(input.size(), 2u);
    EXPECT_EQ(input[0]["enabled"], false);
    EXPECT_NEAR(input[1]["t"].get<double>() - input[0]["t"].get<double>(), 2.3, 0.02);
}

TEST(TitleScreen, PlayAnswersOnItsDrawnPictureAndAFingerRoundIt) {
    // The button is drawn 0.85 times as tall as its box: every edge of the
    // picture as drawn answers, and so does a finger's width below it.
    Session s;
    s.wait(2.5);
    Box drawn = world(s.node("playButton"));
    Point c = drawn.centre();
    struct Touch {
        const char* where;
        Point at;
        bool plays;
    };
    const Touch touches[] = {
        {"middle", c, true},
        {"just inside the top edge", {c.x, drawn.y + drawn.h - 1}, true},
        {"just inside the bottom edge", {c.x, drawn.y + 1}, true},
        {"just inside the left edge", {drawn.x + 1, c.y}, true},
        {"just inside the right edge", {drawn.x + drawn.w - 1, c.y}, true},
        {"40 below the picture", {c.x, drawn.y - 40}, true},
        {"150 below the picture", {c.x, drawn.y - 150}, false},
    };
    for (const Touch& t : touches) {
        Session tap = s;
        tap.tap(t.at).wait(0.1);
        EXPECT_EQ(tap.run().has("sfx_play", "file", "PLay_button.wav"), t.plays) << t.where;
    }
}

TEST(TitleScreen, BackKeyAsksForTheExitDialogEveryTime) {
    Trace t = runSim("wait 2.5\nkey back\nwait 0.5\nkey back\nwait 0.5\n");
    EXPECT_EQ(t.count("host", "method", "extiDialog"), 2u);
    EXPECT_EQ(t.count("log", "text", "You pressed back button"), 2u);
    EXPECT_EQ(t.scenes(), (std::vector<std::string>{"Main_Screen"})) << "the game does not quit by itself";
}

TEST(StartUp, RunnerFindsTheBuildsPackWithoutBeingTold) {
    simtest::RunOptions o;
    o.builtInAssets = true;
    Trace t = runSim("wait 0.5\n", o);
    ASSERT_EQ(t.exitCode, 0) << t.errors;
    for (auto& e : t.of("log"))
        EXPECT_EQ(e["text"].get<std::string>().find("missing"), std::string::npos) << e["text"];
}

TEST(TitleScreen, TouchEndIsLogged) {
    Trace t = runSim("wait 2.5\ndown 10 20\nup 10 20\n");
    EXPECT_TRUE(t.has("log", "text", "x= 10.000000  y = 20.000000"));
}

// The effects pause with the music (a looping tool sound must not play from
// a hidden app) and always resume; the music resumes only with sound on.
TEST(StartUp, BackgroundPausesMusicAndEffectsAndForegroundResumesMusicOnlyWithSoundOn) {
    auto expectEffectsPausedBetween = [](const Trace& t, double from, double to) {
        auto paused = t.of("sfx_pause_all"), resumed = t.of("sfx_resume_all");
        ASSERT_EQ(paused.size(), 1u) << "the effects were not paused in the background";
        ASSERT_EQ(resumed.size(), 1u) << "the effects were not resumed on return";
        EXPECT_NEAR(paused[0]["t"].get<double>(), from, 0.02);
        EXPECT_NEAR(resumed[0]["t"].get<double>(), to, 0.02);
    };
    Trace on = runSim("wait 2.5\nbackground\nwait 1\nforeground\nwait 1\n");
    EXPECT_EQ(on.of("music_pause").size(), 1u);
    EXPECT_EQ(on.of("music_resume", 2.5).size(), 1u);
    expectEffectsPausedBetween(on, 2.5, 3.5);

    // Switch sound off with the title panel's sound button first.
    Session s;
    s.wait(2.5);
    s.tap(worldCentre(s.node("soundButton"))).wait(1.5).add("background").wait(1).add("foreground").wait(1);
    Trace off = s.run();
    ASSERT_TRUE(off.has("sfx_volume", "value", 0.0)) << "the sound button must have switched sound off";
    EXPECT_EQ(off.of("music_pause").size(), 1u);
    EXPECT_TRUE(off.of("music_resume", 2.5).empty()) << "with sound off the music stays paused";
    expectEffectsPausedBetween(off, 4.0, 5.0);
}

TEST(StartUp, NoFrameRunsWhileInTheBackground) {
    Trace t = runSim("wait 1\nbackground\nwait 5\nforeground\nwait 2\n");
    auto input = t.of("input");
    ASSERT_EQ(input.size(), 2u);
    EXPECT_NEAR(input[1]["t"].get<double>(), 7.3, 0.02) << "the 2.3 s lock waits while the frame loop is stopped";
}

TEST(StartUp, ATouchHeldIntoTheBackgroundIsCancelledNotReleasedOnReturn) {
    // The title logs the end of every touch; a cancelled touch has no end.
    const std::string released = "x= 10.000000  y = 20.000000";
    Trace plain = runSim("wait 2.5\ndown 10 20\nwait 1\nup 10 20\nwait 0.5\n");
    ASSERT_TRUE(plain.has("log", "text", released)) << "a plain touch's end must be logged";

    Trace held = runSim("wait 2.5\ndown 10 20\nbackground\nwait 1\nforeground\nwait 0.5\nup 10 20\nwait 0.5\n");
    EXPECT_FALSE(held.has("log", "text", released))
        << "the touch held while the game was away was released after its return";
    // The next touch starts afresh.
    Trace next = runSim("wait 2.5\ndown 10 20\nbackground\nforeground\ndown 10 20\nup 10 20\n");
    EXPECT_TRUE(next.has("log", "text", released)) << "a new touch after the return was not delivered";
}
