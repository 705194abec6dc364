// The eye surgery's close-up, end to end through kelmora-sim: the cotton's
// rubbing, the laser, cream and scissors sweeps, the plate and the settings
// panel that closes the surgery.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "sim/surgery_steps.h"

namespace simtest {
namespace {

// Node positions come back as floating-point numbers, so they are compared within 0.01 of a unit.
// The text passed in names the node in a failure, since the line reported is the one in here and
// not the caller's.
void expectAt(const Json& node, double x, double y, const std::string& what) {
    EXPECT_NEAR(node["x"].get<double>(), x, 0.01) << what;
    EXPECT_NEAR(node["y"].get<double>(), y, 0.01) << what;
}

// Being fully opaque is not enough: an offered icon must also have at least one action running on
// it. A dimmed icon stands at 150, so it fails the first half whatever it is running.
bool offered(const Json& icon) { return icon["opacity"] == 255 && icon["actions"].get<int>() > 0; }

// Counts exact matches of the file name from the given time to the end of the trace. There is no
// upper bound, so a caller that wants one span only has to ask before it adds further commands.
size_t playsOf(const Trace& t, const std::string& file, double from) {
    size_t n = 0;
    for (const std::string& f : t.sounds(from)) n += f == file;
    return n;
}

// Whether the sound with this id was stopped (by id or with all others) in [from, to].
bool stoppedBetween(const Trace& t, const Json& id, double from, double to) {
    // Both ends of the span count, widened by 1e-9 so that rounding cannot drop an event that
    // falls exactly on a bound. A stop of all sounds carries no id to compare and therefore counts
    // for any id.
    for (const Json& e : t.events) {
        double at = e["t"].get<double>();
        if (at < from - 1e-9 || at > to + 1e-9) continue;
        if (e["ev"] == "sfx_stop_all" || (e["ev"] == "sfx_stop" && e["id"] == id)) return true;
    }
    return false;
}

// Common start of the tests here: 2.1 s into the scene, with the cotton offered and nothing
// touched yet. The step helpers further down expect a session in this state.
Session closeUp() {
    Session s("Eye_SurgeryView_ZOOM");
    s.wait(2.1);
    return s;
}

// --- start state --------------------------------------------------------------

TEST(EyeCloseUp, StartsWithTheOverlaysClearAndOnlyTheCottonOffered) {
    Session s = closeUp();
    for (const char* overlay : {"medicineSprite", "injurySprite", "creamSprite"})
        EXPECT_EQ(s.node(overlay)["opacity"], 0) << overlay << " should start clear";
    EXPECT_EQ(s.node("closeUpLineSprite")["opacity"], 255);
    EXPECT_EQ(s.node("eyeLashSprite")["image"], "Eye_surgery_Zoom_Eye-Lash-1.png");
    EXPECT_TRUE(s.node("hintSprite")["visible"].get<bool>()) << "the cotton step has its pointer too";
    // At this step the pointer stands on the medicine, not on targetMarker, where the later tools
    // have theirs.
    EXPECT_EQ(s.node("hintSprite")["x"], s.node("medicineSprite")["x"]) << "the pointer marks the medicine";
    EXPECT_EQ(s.node("hintSprite")["y"], s.node("medicineSprite")["y"]);
    EXPECT_TRUE(offered(s.node("cottonIcon")));
    for (const char* dimmed : {"laserIcon", "creamTubeIcon", "scissorsIcon", "plateIcon"})
        EXPECT_EQ(s.node(dimmed)["opacity"], 150) << dimmed;
    EXPECT_EQ(s.node("laserBeamSprite")["parent"], "laserInUse") << "the beam should ride on the laser";
}

// Four dumps, 12 frames apart at 60 frames a second, catch one picture each. With two pictures
// taking turns they read A, B, A, B, so neighbours differ and the first equals the third. Looking
// at the trace may add one more dump at the end, hence at least four and not exactly four.
TEST(EyeCloseUp, ScissorsOpenAndCloseWhileTheyWaitOffScreen) {
    Session s = closeUp();
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        s.snapshot().frames(12);  // 0.2 s a frame of the animation
    }
    const Trace& t = s.look();
    for (const Json& d : t.of("dump"))
        for (const Json& n : d["nodes"])
            if (n["name"] == "scissorsInUse") seen.push_back(n["image"]);
    ASSERT_GE(seen.size(), 4u);
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_EQ(seen[0], seen[2]);
    EXPECT_NE(seen[2], seen[3]);
    EXPECT_GT(s.node("scissorsInUse")["x"].get<double>(), 768) << "the scissors should wait off screen";
}

// --- the cotton ---------------------------------------------------------------

struct RubCase {
    const char* name;
    // With 20, the second hold has to supply the other 30 moves. That shows the count belongs to
    // the step and not to a single touch.
    int beforeRelease;  // moves before the finger is lifted and the cotton picked up again; 0: none
};
// GoogleTest finds this overload by the parameter's type and prints the case by its name in
// messages, where it would otherwise dump the raw bytes of the struct.
void PrintTo(const RubCase& c, std::ostream* os) { *os << c.name; }

class EyeCloseUpRub : public ::testing::TestWithParam<RubCase> {};

// Each move in contact adds 5 to the medicine's opacity: 20 moves give 100 and 49 give 245. The
// 50th would give 250 by that rule but must show 255, so finishing the step also fills the
// medicine in completely.
TEST_P(EyeCloseUpRub, CottonNeedsExactlyFiftyMovesInContact) {
    const RubCase& c = GetParam();
    Session s = closeUp();
    // Worked out once, while the icon rests in the panel, and used again for the second pick-up
    // after the release.
    Point icon = iconTouch(s, "cottonIcon");
    s.down(icon);
    int done = 0;
    if (c.beforeRelease > 0) {
        rub(s, "medicineSprite", c.beforeRelease);
        done = c.beforeRelease;
        // The finger is lifted right over the medicine. Even there an unfinished rub must not
        // complete the step: it only puts the cotton back and keeps the opacity reached so far.
        s.up(fingerOnto(s, "medicineSprite"));
        EXPECT_EQ(s.node("medicineSprite")["opacity"], 5 * done) << "the release should keep the medicine";
        EXPECT_TRUE(offered(s.node("cottonIcon"))) << "the cotton should be offered again";
        s.down(icon);
    }
    rub(s, "medicineSprite", 49 - done);
    EXPECT_EQ(s.node("medicineSprite")["opacity"], 245) << "49 moves should raise the medicine to 245";
    EXPECT_EQ(s.look().count("sfx_play", "file", "spa_glitter.mp3"), 0u) << "the step finished before the 50th move";
    EXPECT_EQ(s.node("laserIcon")["opacity"], 150);

    // Taken before the last move, so that the celebration and the return of input are both
    // measured from the move that ends the step.
    double t50 = s.time();
    rub(s, "medicineSprite", 1);
    s.frames(1);
    EXPECT_EQ(s.node("medicineSprite")["opacity"], 255);
    EXPECT_NEAR(firstTime(s.look(), "sfx_play", t50, "file", "spa_glitter.mp3"), t50, kSlack)
        << "the 50th move should celebrate at once";
    EXPECT_TRUE(offered(s.node("laserIcon"))) << "the laser should be offered at once";
    EXPECT_EQ(s.node("cottonIcon")["opacity"], 150);
    EXPECT_TRUE(s.node("cottonIcon")["visible"].get<bool>());
    EXPECT_TRUE(offScreen(s, "cottonInUse")) << "the used cotton should leave the screen";
    // Input comes back 1.2 s after the 50th move. Waiting 1.3 s puts that event inside the trace
    // with a little to spare.
    s.wait(1.3);
    EXPECT_NEAR(firstTime(s.look(), "input", t50, "enabled", true), t50 + 1.2, kSlack);
}

// The case names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(EyeCloseUp, EyeCloseUpRub,
                         ::testing::Values(RubCase{"in_one_go", 0}, RubCase{"across_a_release", 20}),
                         [](const auto& info) { return std::string(info.param.name); });

// A contact run is an unbroken series of moves on the medicine. The first move of a run starts the
// loop, further ones leave it playing, and a move off the medicine ends it. Counting from t0
// throughout, the total goes from one play to two when the finger returns.
TEST(EyeCloseUp, RubbingSoundStartsOncePerContactRun) {
    Session s = closeUp();
    double t0 = s.time();
    pickUp(s, "cottonIcon");
    rub(s, "medicineSprite", 3);
    const Trace& first = s.look();
    ASSERT_EQ(playsOf(first, "towel_playing.mp3", t0), 1u) << "three moves in contact should start one rub sound";
    // The id is copied out because the next command replaces the trace that it is read from.
    Json id = (*first.first("sfx_play", "file", "towel_playing.mp3"))["id"];
    EXPECT_TRUE((*first.first("sfx_play", "file", "towel_playing.mp3"))["loop"].get<bool>());
    // The pointer was showing when the scene started. By now the pick-up and the first rubs have
    // hidden it.
    EXPECT_FALSE(s.node("hintSprite")["visible"].get<bool>()) << "the cotton step shows no hint";

    double off = s.time();
    s.move(fingerAwayFrom(s, "medicineSprite")).frames(1);
    EXPECT_TRUE(stoppedBetween(s.look(), id, off, s.time())) << "leaving the eye should stop the rub sound";
    // Three moves at 5 each make 15, and the fourth, away from the medicine, must add nothing.
    EXPECT_EQ(s.node("medicineSprite")["opacity"], 15) << "a move off the eye should not rub";

    rub(s, "medicineSprite", 2);
    EXPECT_EQ(playsOf(s.look(), "towel_playing.mp3", t0), 2u) << "coming back should start the sound again";
}

// --- picking up and putting back ----------------------------------------------

void toLaser(Session& s) { eyeZoom::rubIn(s); }
// These helpers build on each other and play every earlier step in order from the state closeUp()
// gives, because a tool is offered only once the step before it is done. Each one stops with its
// own tool offered and nothing held.
void toCream(Session& s) {
    eyeZoom::rubIn(s);
    eyeZoom::laser(s);
}
void toScissors(Session& s) {
    toCream(s);
    eyeZoom::cream(s);
}
void toPlate(Session& s) {
    toScissors(s);
    eyeZoom::cutLashes(s);
}

// The icon is the picture in the panel, while held names the separate node that follows the
// finger. A release has to put both back, so each case needs the two names.
struct ReleaseCase {
    const char* name;
    std::function<void(Session&)> reach;
    const char* icon;
    const char* held;
};
void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.name; }

class EyeCloseUpRelease : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(EyeCloseUpRelease, ReleaseAwayParksTheToolOffersItAgainAndLeavesTheHint) {
    const ReleaseCase& c = GetParam();
    Session s = closeUp();
    c.reach(s);
    ASSERT_TRUE(offered(s.node(c.icon))) << c.icon << " is not offered";
    pickUp(s, c.icon);
    Point away = fingerAwayFrom(s, "targetMarker");
    s.move(away);
    EXPECT_FALSE(s.node(c.icon)["visible"].get<bool>()) << "the icon should leave the panel while its tool is held";
    EXPECT_TRUE(s.node("hintSprite")["visible"].get<bool>());
    s.up(away);
    // A tool that is not in use is parked at (12000, 12000), far outside the screen. It is moved
    // there rather than hidden.
    expectAt(s.node(c.held), 12000, 12000, c.held);
    EXPECT_TRUE(s.node(c.icon)["visible"].get<bool>());
    EXPECT_TRUE(offered(s.node(c.icon)));
    EXPECT_TRUE(s.node("hintSprite")["visible"].get<bool>()) << "the release should leave the hint";
    expectAt(s.node("hintSprite"), s.node("targetMarker")["x"].get<double>(), s.node("targetMarker")["y"].get<double>(),
             "the hint should point at the target again");
}

INSTANTIATE_TEST_SUITE_P(EyeCloseUp, EyeCloseUpRelease,
                         ::testing::Values(ReleaseCase{"laser", toLaser, "laserIcon", "laserInUse"},
                                           ReleaseCase{"cream", toCream, "creamTubeIcon", "creamTubeInUse"},
                                           ReleaseCase{"scissors", toScissors, "scissorsIcon", "scissorsInUse"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The tool is kept away from its target throughout, so the sound depends on holding the laser and
// not on contact. The search for an early stop begins one frame after the pick-up, which leaves
// out any stop made in the pick-up's own frame.
TEST(EyeCloseUp, LaserHumsFromThePickUpUntilTheRelease) {
    Session s = closeUp();
    toLaser(s);
    double t0 = s.time();
    pickUp(s, "laserIcon");
    Point away = fingerAwayFrom(s, "targetMarker");
    s.move(away).wait(0.5);
    const Json* hum = s.look().first("sfx_play", "file", "laser gun.mp3");
    ASSERT_NE(hum, nullptr) << "picking up the laser should start its sound";
    EXPECT_TRUE((*hum)["loop"].get<bool>());
    EXPECT_NEAR((*hum)["t"].get<double>(), t0, kSlack);
    Json id = (*hum)["id"];
    EXPECT_FALSE(stoppedBetween(s.look(), id, t0 + kFrame, s.time())) << "the laser sound stopped while held";

    double released = s.time();
    s.up(away).frames(1);
    EXPECT_TRUE(stoppedBetween(s.look(), id, released, s.time())) << "the release should stop the laser sound";

    double again = s.time();
    pickUp(s, "laserIcon");
    // Counting from the second pick-up leaves out the loop that the first one started.
    EXPECT_EQ(playsOf(s.look(), "laser gun.mp3", again), 1u) << "a new pick-up should start the sound again";
}

// A second down on the laser or scissors icon (hidden, still offered: a
// second finger or a lost release) picks the tool up again. The new loop
// replaces the first, and leaving stops what plays as the fade begins.
TEST(EyeCloseUp, SecondDownOnALoopingToolReplacesItsLoopAndLeavingStopsIt) {
    struct Case {
        const char* name;
        void (*reach)(Session&);
        const char* icon;
        const char* loop;
    };
    const Case cases[] = {{"laser", toLaser, "laserIcon", "laser gun.mp3"},
                          {"scissors", toScissors, "scissorsIcon", "sissor.wav"}};
    // The icon's touch point is computed before the first down and used for both, since the icon
    // is hidden while its tool is held. The finger is never lifted in between, so only the second
    // pick-up itself can end the first loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s = closeUp();
        c.reach(s);
        double t0 = s.time();
        Point icon = iconTouch(s, c.icon);
        s.down(icon).wait(0.2).down(icon).wait(0.2).add("key back").wait(0.5);
        Trace t = s.run();
        std::vector<Json> loops;
        for (const Json& e : t.of("sfx_play", t0))
            if (e["file"] == c.loop) loops.push_back(e);
        ASSERT_EQ(loops.size(), 2u) << "both downs pick the tool up";
        // Asked at the very moment the second loop starts: exactly one loop may be playing then,
        // and it must carry the second one's id. Two would mean that the first was left running
        // with nothing to stop it.
        auto playing = t.loopsPlayingAt(loops[1]["t"].get<double>());
        ASSERT_EQ(playing.size(), 1u) << "the first loop plays on beside the second";
        EXPECT_EQ(playing[0]["id"], loops[1]["id"]);
        const Json* leave = t.first("scene", "to", "Level_Screen");
        ASSERT_NE(leave, nullptr) << "the back key did not leave the close-up";
        EXPECT_TRUE(t.loopsPlayingAt((*leave)["t"].get<double>()).empty())
            << "a loop plays on after the exit transition began";
    }
}

class EyeCloseUpDimmed : public ::testing::TestWithParam<const char*> {};

// At the start only the cotton is offered, so a touch on any of these four icons must do nothing.
// The drag then tries the target with the probe offset of each tool in turn; had one been picked
// up by mistake, a move would make contact and lock the input.
TEST_P(EyeCloseUpDimmed, TouchOnADimmedIconPicksNothingUp) {
    Session s = closeUp();
    double t0 = s.time();
    Point target = boxCentre(s.node("targetMarker"));
    s.down(iconTouch(s, GetParam()));
    // (The laser's, cream's, scissors' and plate's probe offsets: nothing is held to read them from.)
    for (Point offset : {Point{-130, 150}, Point{60, 130}, Point{-200, 0}, Point{0, 0}})
        s.move(fingerOnto(s, "targetMarker", offset));
    const Trace& t = s.look();
    EXPECT_EQ(playsOf(t, "tap_sound.mp3", t0), 0u) << GetParam() << " at opacity 150 was picked up";
    // firstTime gives -1 when there is no such event, so this demands that input was neither
    // locked nor unlocked since t0.
    EXPECT_EQ(firstTime(t, "input", t0), -1) << "a drag from a dimmed icon locked input";
    EXPECT_TRUE(s.node(GetParam())["visible"].get<bool>());
    expectAt(s.node("targetMarker"), target.x, target.y, "target");
}

// Without a name generator GoogleTest numbers these cases from 0, in the order listed.
INSTANTIATE_TEST_SUITE_P(EyeCloseUp, EyeCloseUpDimmed,
                         ::testing::Values("laserIcon", "creamTubeIcon", "scissorsIcon", "plateIcon"));

// --- the steps' timelines -----------------------------------------------------

struct TimelineCase {
    const char* name;
    std::function<void(Session&)> reach;
    const char* icon;
    const char* held;
    // This time, iconBack and offered are seconds from the contact. The test makes contact in the
    // same instant as the pick-up, so one t0 serves for both.
    double burst;
    double iconBack;  // when the icon shows on the panel again
    const char* next;
    double offered;
    Point sweep;  // how far the held tool travels after the contact
};
void PrintTo(const TimelineCase& c, std::ostream* os) { *os << c.name; }

std::vector<TimelineCase> timelineCases() {
    // Seven moves of the sweep; the scissors leave out one (80, 0).
    const Point seven{80 + 80 + 80 + 80 + 100 + 100 + 1200, 0 - 5 - 5 + 0 + 50 + 70 + 70};
    // The seven moves add up to (1720, 180). Without one level move of 80 the scissors travel
    // (1640, 180).
    const Point six{seven.x - 80, seven.y};
    return {
        {"laser", toLaser, "laserIcon", "laserInUse", 2.0, 2.2, "creamTubeIcon", 2.4, seven},
        {"cream", toCream, "creamTubeIcon", "creamTubeInUse", 2.0, 2.2, "scissorsIcon", 2.4, seven},
        {"scissors", toScissors, "scissorsIcon", "scissorsInUse", 2.0, 2.0, "plateIcon", 2.1, six},
    };
}

class EyeCloseUpTimeline : public ::testing::TestWithParam<TimelineCase> {};

TEST_P(EyeCloseUpTimeline, SweepBurstIconAndNextToolComeOnTime) {
    const TimelineCase& c = GetParam();
    Session s = closeUp();
    c.reach(s);
    double t0 = s.time();
    pickUp(s, c.icon);
    // This has to come after the pick-up, because the probe's offset is read from the tool being
    // held.
    Point to = fingerOnto(s, "targetMarker");
    s.move(to).snapshot();
    // The dumps lie 0.1 s apart for 3 s, so the checks below look a little to each side of a due
    // time. For the laser's icon, due at 2.2 s, asking for 2.05 s finds the dump at 2.1 s, still
    // hidden, and 2.25 s finds the one at 2.3 s, back again.
    for (int i = 0; i < 30; ++i) s.wait(0.1).snapshot();
    const Trace& t = s.look();

    // Every later time counts from the contact, so without one the test stops here rather than
    // failing on each of them.
    ASSERT_NEAR(firstTime(t, "input", t0, "enabled", false), t0, kSlack) << "no contact";
    EXPECT_NEAR(firstTime(t, "input", t0, "enabled", true), t0 + 1.2, kSlack);
    EXPECT_NEAR(firstTime(t, "sfx_play", t0, "file", "spa_glitter.mp3"), t0 + c.burst, kSlack);
    EXPECT_FALSE(nodeAt(t, t0 + c.iconBack - 0.15, c.icon)["visible"].get<bool>()) << c.icon << " came back early";
    const Json& back = nodeAt(t, t0 + c.iconBack + 0.05, c.icon);
    EXPECT_TRUE(back["visible"].get<bool>()) << c.icon << " did not come back";
    EXPECT_EQ(back["opacity"], 150) << c.icon << " should come back dimmed";
    EXPECT_EQ(nodeAt(t, t0 + c.offered - 0.15, c.next)["opacity"], 150) << c.next << " was offered early";
    EXPECT_TRUE(offered(nodeAt(t, t0 + c.offered + 0.05, c.next))) << c.next << " was not offered on time";

    // The dump at t0 was taken after the move onto the target, so the difference holds the sweep
    // alone and not the drag from the panel.
    const Json& start = nodeAt(t, t0, c.held);
    const Json& end = s.node(c.held);
    EXPECT_NEAR(end["x"].get<double>() - start["x"].get<double>(), c.sweep.x, 0.01) << "sweep length";
    EXPECT_NEAR(end["y"].get<double>() - start["y"].get<double>(), c.sweep.y, 0.01) << "sweep height";
    EXPECT_FALSE(nodeAt(t, t0 + 0.05, "hintSprite")["visible"].get<bool>()) << "the contact should hide the hint";
}

INSTANTIATE_TEST_SUITE_P(EyeCloseUp, EyeCloseUpTimeline, ::testing::ValuesIn(timelineCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EyeCloseUp, LaserHumsThroughItsSweepUntilTheBurst) {
    Session s = closeUp();
    toLaser(s);
    double t0 = s.time();
    pickUp(s, "laserIcon");
    Point to = fingerOnto(s, "targetMarker");
    s.move(to).wait(2.5);
    const Trace& t = s.look();
    Json id = (*t.first("sfx_play", "file", "laser gun.mp3"))["id"];
    // The two spans meet at 2.0 s less the slack: no stop before that point, and one within the
    // slack around 2.0 s.
    EXPECT_FALSE(stoppedBetween(t, id, t0 + kFrame, t0 + 2.0 - kSlack)) << "the laser went quiet before the burst";
    EXPECT_TRUE(stoppedBetween(t, id, t0 + 2.0 - kSlack, t0 + 2.0 + kSlack)) << "the burst should silence the laser";
    EXPECT_EQ(s.node("injurySprite")["opacity"], 255) << "the wound should be faded in";
}

TEST(EyeCloseUp, CreamPlaysTheTubeAndClearsEveryOverlay) {
    Session s = closeUp();
    toCream(s);
    double t0 = s.time();
    pickUp(s, "creamTubeIcon");
    Point to = fingerOnto(s, "targetMarker");
    s.move(to);
    // The tube's nozzle, up and right of its centre, lays the cream on the lid:
    // at the contact it stands on the cream's line, at the cream's left end.
    const Json tube = s.node("creamTubeInUse"), cream = s.node("creamSprite");
    const Point nozzle{tube["x"].get<double>() + 40, tube["y"].get<double>() + 80};
    EXPECT_NEAR(nozzle.y, cream["y"].get<double>(), 10) << "the nozzle is off the cream's line";
    EXPECT_NEAR(nozzle.x, cream["box"][0].get<double>(), 40) << "the nozzle is not at the cream's left end";
    s.wait(2.0);
    EXPECT_EQ(s.node("creamSprite")["opacity"], 255);
    EXPECT_NEAR(firstTime(s.look(), "sfx_play", t0, "file", "tube.mp3"), t0, kSlack);
    // This makes 2.8 s since the contact. The cream was fully shown at 2.0 s, so the fade of all
    // four overlays has to fit in between.
    s.wait(0.8);
    for (const char* overlay : {"medicineSprite", "closeUpLineSprite", "creamSprite", "injurySprite"})
        EXPECT_EQ(s.node(overlay)["opacity"], 0) << overlay << " should be faded out";
}

TEST(EyeCloseUp, ScissorsCutThrowsFiveLashBurstsAndTheLashesShowCutTwoSecondsLater) {
    Session s = closeUp();
    toScissors(s);
    // Read before the pick-up, as the origin for the bursts' x positions, which lie 0, 100, 240,
    // 350 and 500 to the right of it. Their heights are fixed values in the layer.
    double x0 = s.node("targetMarker")["x"].get<double>();
    double t0 = s.time();
    pickUp(s, "scissorsIcon");
    Point to = fingerOnto(s, "targetMarker");
    // Stops just short of the 2.0 s mark: all five bursts have been thrown, but the lashes still
    // show their first picture. The later wait of 0.2 s crosses the mark.
    s.move(to).wait(1.9);
    std::vector<Json> bursts;
    for (const Json& p : s.look().of("particle", t0))
        if (p["file"] == "eyebrow.plist") bursts.push_back(p);
    ASSERT_EQ(bursts.size(), 5u);
    const Point at[5] = {{x0, 427}, {x0 + 100, 399}, {x0 + 240, 465}, {x0 + 350, 465}, {x0 + 500, 465}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(bursts[i]["x"].get<double>(), at[i].x, 0.01) << "lash burst " << i + 1;
        EXPECT_NEAR(bursts[i]["y"].get<double>(), at[i].y, 0.01) << "lash burst " << i + 1;
        EXPECT_EQ(bursts[i]["parent"], "Eye_SurgeryView_ZOOM");
        // The node names count from 1, so the burst at index 0 is lashParticles[1].
        EXPECT_NE(s.node("lashParticles[" + std::to_string(i + 1) + "]")["name"], nullptr);
    }
    EXPECT_EQ(s.node("eyeLashSprite")["image"], "Eye_surgery_Zoom_Eye-Lash-1.png") << "the lashes changed early";
    ASSERT_TRUE(s.look().has("sfx_play", "file", "sissor.wav"));
    // A copy: the next command replays the run and replaces the trace.
    Json sound = *s.look().first("sfx_play", "file", "sissor.wav");
    EXPECT_TRUE(sound["loop"].get<bool>());
    s.wait(0.2);
    EXPECT_EQ(s.node("eyeLashSprite")["image"], "Eye_surgery_Zoom_Eye-Lash-2.png");
    EXPECT_TRUE(stoppedBetween(s.look(), sound["id"], t0 + 2.0 - kSlack, t0 + 2.0 + kSlack))
        << "the burst should silence the scissors";
}

// --- the plate and the end of the surgery ---------------------------------------

TEST(EyeCloseUp, PlatePickUpMovesTheTargetToTheLashesAndAReleaseRestoresTheIcon) {
    Session s = closeUp();
    toPlate(s);
    eyeZoom::pickUpPlate(s);
    // Read after the pick-up, which is what moves the target here. The copy and the two numbers
    // outlast the commands that follow, each of which replaces the trace.
    const Json lashes = s.node("eyeLashSprite");
    const double lashX = lashes["x"].get<double>(), lashY = lashes["y"].get<double>();
    expectAt(s.node("targetMarker"), lashX, lashY, "target at the lashes");
    expectAt(s.node("hintSprite"), lashX, lashY, "hint at the lashes");
    EXPECT_TRUE(s.node("hintSprite")["visible"].get<bool>());
    EXPECT_EQ(s.node("plateIcon")["image"], "Eye_surgery_Zoom_Plate-Penal1.png");
    Point away = fingerAwayFrom(s, "targetMarker");
    s.move(away).up(away);
    EXPECT_EQ(s.node("plateIcon")["image"], "Eye_surgery_Zoom_Plate-Penal.png");
    EXPECT_TRUE(offered(s.node("plateIcon")));
    // The release gives the icon its first picture back but does not undo the target's move, so a
    // second try aims at the lashes from the start.
    expectAt(s.node("targetMarker"), lashX, lashY, "the target stays at the lashes");
    expectAt(s.node("plateInUse"), 12000, 12000, "plate");
}

TEST(EyeCloseUp, PlateClearsTheLashesAndOpensThePanelWhichWorksAfterTheLock) {
    Session s = closeUp();
    toPlate(s);
    double t0 = s.time();
    eyeZoom::clearLashes(s);
    // The celebration is due one frame after the contact, so two frames are enough to have it in
    // the trace.
    s.frames(2);
    const Trace& t = s.look();
    EXPECT_EQ(s.node("eyeLashSprite")["image"], "Eye_surgery_Zoom_Eye-Lash-3.png");
    EXPECT_NEAR(firstTime(t, "sfx_play", t0, "file", "Tap.mp3"), t0, kSlack) << "the panel did not open at once";
    EXPECT_NEAR(firstTime(t, "sfx_play", t0, "file", "spa_glitter.mp3"), t0 + kFrame, kSlack)
        << "the last celebration should come on the next frame";
    for (const char* icon : {"cottonIcon", "laserIcon", "creamTubeIcon", "scissorsIcon", "plateIcon"})
        EXPECT_EQ(s.node(icon)["opacity"], 150) << icon << " should be dimmed at the end";

    // During the lock the panel ignores the child; afterwards it closes again.
    s.wait(0.9).tap(onScreen(s, "settingButton"));
    // This tap comes about 0.93 s after the contact, inside the 1.2 s lock. Counting from 0.5 s
    // leaves out the sound the panel made when it opened at t0.
    EXPECT_EQ(playsOf(s.look(), "Tap.mp3", t0 + 0.5), 0u) << "the panel reacted during the input lock";
    s.wait(0.5).tap(onScreen(s, "settingButton")).wait(0.1);
    // The second tap comes at about 1.43 s, once input is back, and counting from 1.2 s finds its
    // sound alone.
    EXPECT_EQ(playsOf(s.look(), "Tap.mp3", t0 + 1.2), 1u) << "the panel did not react after the lock";
}

}  // namespace
}  // namespace simtest
