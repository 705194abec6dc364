// A session steps one launch of the runner forward; whatever it looks at
// must be what a fresh run of the whole script shows.
#include <gtest/gtest.h>

#include <filesystem>

#include "sim/surgery_steps.h"

using namespace simtest;

namespace {
// The events are compared inside EXPECT_TRUE, so a mismatch prints the script to replay and not
// two whole event lists.
void expectSame(const Trace& stepped, const Trace& plain, const std::string& where, const std::string& script) {
    EXPECT_EQ(stepped.exitCode, plain.exitCode) << where;
    EXPECT_EQ(stepped.errors, plain.errors) << where;
    EXPECT_TRUE(stepped.events == plain.events) << where << ": the trace differs from a plain run of:\n" << script;
}
// The run of a session against a plain run of its script.
void expectPlainRun(const Session& s, const std::string& where) {
    expectSame(s.run(), runSim(s.script(), s.options()), where + " (run)", s.script());
}
// The same for its look too.
void expectPlainRuns(const Session& s, const std::string& where) {
    // look() ends its script with a dump that script() does not hold, so the plain run gets that
    // line added. The options are the session's own, since another seed or surface could change
    // the events.
    expectSame(s.look(), runSim(s.script() + "dump\n", s.options()), where + " (look)", s.script() + "dump\n");
    expectPlainRun(s, where);
}

bool logged(const Trace& t, const std::string& text) {
    for (const Json& e : t.of("log"))
        if (e["text"].get<std::string>().find(text) != std::string::npos) return true;
    return false;
}
}  // namespace

TEST(SteppedSession, EveryLookAndRunAllThroughASurgeryIsThatOfAPlainRun) {
    RunOptions options(face::kScene);
    options.seed = 7;
    options.surfaceWidth = 390, options.surfaceHeight = 844;
    Session s(options);
    s.wait(2.2);
    expectPlainRuns(s, "the tray at rest");
    face::inject(s);  // looks of its own in the middle
    expectPlainRuns(s, "after the syringe");
    pickUp(s, "laserIcon");
    expectPlainRuns(s, "the laser held");
    const std::string shot = (std::filesystem::temp_directory_path() / "kelmora-stepped-shot.png").string();
    std::filesystem::remove(shot);
    dragOnto(s, "laserSpots[1]").add("shot " + shot).wait(0.5);
    expectPlainRuns(s, "a spot treated, and a shot");
    EXPECT_TRUE(std::filesystem::is_regular_file(shot)) << "the stepped launch took no shot";
    std::filesystem::remove(shot);
}

TEST(SteppedSession, ACopyGoesOnOnItsOwnAndLeavesTheOriginalWhereItWas) {
    Session title;
    title.wait(2.5);
    const Point play = boxCentre(title.node("playButton"));
    // The copy shares title's launch. Its first look after the tap finds that launch also held by
    // title and carries on in a branch, so title's stays at 2.5 s.
    Session selection = title;
    selection.tap(play).wait(2.2);
    expectPlainRuns(selection, "the copy that tapped Play");
    EXPECT_EQ(selection.look().scenes().back(), "Level_Screen");
    title.wait(0.5);
    expectPlainRuns(title, "the original, after its copy went on");
    EXPECT_EQ(title.look().scenes(), (std::vector<std::string>{"Main_Screen"}));
    // A copy of a copy, and both going on from the same point.
    Session back = selection;
    back.add("key back").wait(1.5);
    selection.wait(1.5);
    // back looks first, so it is the one that branches; selection then holds its launch alone and
    // steps it on in place.
    expectPlainRuns(back, "the copy that pressed back");
    expectPlainRuns(selection, "the copy it was made from");
    EXPECT_EQ(back.look().scenes().back(), "Main_Screen");
    EXPECT_EQ(selection.look().scenes().back(), "Level_Screen");
}

TEST(SteppedSession, ABadLineOrScreenIsReportedAsAPlainRunReportsIt) {
    Session s;
    s.wait(1);
    ASSERT_EQ(s.look().exitCode, 0);
    s.add("frobnicate 3");
    // run() and not look(), which expects exit code 0 and would itself fail the test on the bad
    // line.
    Trace t = s.run();
    EXPECT_EQ(t.exitCode, 2);
    EXPECT_NE(t.errors.find("script line 2"), std::string::npos) << t.errors;
    expectPlainRun(s, "a bad second line");

    Session nowhere("No_Such_Screen");
    nowhere.wait(1);
    EXPECT_EQ(nowhere.run().exitCode, 2);
    expectPlainRun(nowhere, "an unknown first screen");
}

TEST(SteppedSession, ABrokenAssetIsLoggedAsInAPlainRun) {
    // The title's Play button drawn from a file that is missing.
    Session whole;
    const std::string file = whole.wait(1).node("playButton")["image"].get<std::string>();
    PackCopy pack("stepped-missing");
    // Removes the link in the copied pack; the pack's own file stays. The copy is declared before
    // the session that reads it, so its folder is deleted after that session ends.
    std::filesystem::remove(pack.path(file));
    RunOptions options;
    options.assets = pack.dir();
    Session s(options);
    s.wait(1);
    expectPlainRuns(s, "at launch");
    EXPECT_TRUE(logged(s.look(), file)) << "the missing " << file << " is not logged";
    s.tap(boxCentre(s.node("playButton"))).wait(2.2);
    expectPlainRuns(s, "on the selection screen");
}

TEST(SteppedSession, AWholePlaythroughWithItsLooksIsOneLaunch) {
    // Skips for any value of the variable, check included, because each replay is a launch of its
    // own and would be counted.
    if (std::getenv("KELMORA_SIM_REPLAY")) GTEST_SKIP() << "KELMORA_SIM_REPLAY replays at every look";
    const size_t before = runnerLaunches();
    Session s(face::kScene);
    s.wait(2.2);
    face::play(s);
    EXPECT_NEAR(s.look().get("buttonMenus[5]")["x"].get<double>(), 100 + 4 * 140, 1e-3) << "the settings panel opened";
    // The script has not grown since the look, and ending it again needs no new launch; branches
    // are not counted either.
    s.run();
    EXPECT_EQ(runnerLaunches() - before, 1u);
}
