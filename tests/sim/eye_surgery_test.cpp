// The eye surgery's first scene, end to end through kelmora-sim: from the
// selection screen, the five steps (tissue, syringe, pencil, towel, lamp)
// and the fade into the close-up; and the whole surgery up to the open
// settings panel.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "sim/surgery_steps.h"

namespace simtest {
namespace {

// Compares a node's own x and y, not the centre of its box. The tolerance of 0.01 leaves room for
// rounding but not for a visible shift.
void expectAt(const Json& node, double x, double y, const std::string& what) {
    EXPECT_NEAR(node["x"].get<double>(), x, 0.01) << what;
    EXPECT_NEAR(node["y"].get<double>(), y, 0.01) << what;
}
// Takes the expected place from another dumped node. Just x and y are read from it, so the two
// nodes must be placed in the same coordinate space for the comparison to mean something.
void expectAt(const Json& node, const Json& place, const std::string& what) {
    expectAt(node, place["x"].get<double>(), place["y"].get<double>(), what);
}

// Full opacity is not enough to count as offered: the icon of a resting tool also stays at 255.
// The running action, the pulse, is required as well.
bool offered(const Json& icon) { return icon["opacity"] == 255 && icon["actions"].get<int>() > 0; }

// Counts the tap sounds from a given time on, which is how these tests see whether a touch was
// taken: 0 means it was ignored, 1 that exactly one pick-up or press answered it.
size_t tapsSince(const Trace& t, double from) {
    size_t n = 0;
    for (const std::string& f : t.sounds(from)) n += f == "tap_sound.mp3";
    return n;
}

// --- the whole surgery --------------------------------------------------------

TEST(EyeSurgeryPlaythrough, FromTheSelectionScreenThroughTheCloseUpToTheOpenPanel) {
    Session s("Level_Screen");
    s.wait(1.2);
    s.tap(selectionTouch(s, "eyeSurgeryIcon"));
    double tapped = s.time();
    // The scene changes 1.0 s after the tap and its transition lasts another 1.0 s, so 2.2 s lands
    // just past the end of both.
    s.wait(2.2);
    ASSERT_EQ(s.look().scenes().back(), "Eye_SurgeryView") << "the eye icon did not enter the eye surgery";
    // The assertion above has shown that the scene was entered, so the pointer is used without a
    // null check. It points into the trace of the run so far and has to be used before the next
    // command is added.
    const Json* entry = s.look().first("scene", "to", "Eye_SurgeryView");
    EXPECT_EQ((*entry)["transition"], "radial_cw");
    EXPECT_DOUBLE_EQ((*entry)["duration"].get<double>(), 1.0);
    EXPECT_NEAR((*entry)["t"].get<double>(), tapped + 1.0, kSlack) << "the eye scene should start 1 s after the tap";

    s.wait(1.0);  // the panel slides in from the scene's own start
    eye::playUpToLamp(s);
    // Asserted rather than expected, because without the lamp the whole close-up below would fail
    // as a mere consequence.
    ASSERT_EQ(s.node("lampSprite")["opacity"], 255) << "the towel did not offer the lamp";
    eye::lampOn(s);
    ASSERT_EQ(s.look().scenes().back(), "Eye_SurgeryView_ZOOM") << "the lamp did not lead into the close-up";

    eyeZoom::playUpToPlate(s);
    ASSERT_TRUE(offered(s.node("plateIcon"))) << "the scissors did not offer the plate";
    eyeZoom::clearLashes(s);
    s.wait(2.0);
    EXPECT_EQ(s.node("eyeLashSprite")["image"], "Eye_surgery_Zoom_Eye-Lash-3.png");
    EXPECT_GT(s.node("buttonMenus[5]")["x"].get<double>(), 300) << "the settings panel did not open";
    EXPECT_TRUE(s.look().inputEnabledAtEnd()) << "input is still off at the end of the surgery";

    // Every step ended in a celebration: the selection burst, four in the
    // eye scene (the syringe and pencil rests are not steps) and five in the close-up.
    EXPECT_EQ(s.look().count("sfx_play", "file", "spa_glitter.mp3"), 10u);

    // The open panel works: home leads back to the selection screen.
    press(s, "homeButton").wait(1.5);
    // The list holds the starting scene and then each scene entered, in order, so Level_Screen
    // stands in it twice.
    EXPECT_EQ(s.look().scenes(), (std::vector<std::string>{"Level_Screen", "Eye_SurgeryView", "Eye_SurgeryView_ZOOM",
                                                          "Level_Screen"}));
}

// --- start state --------------------------------------------------------------

TEST(EyeSurgery, StartsWithOnlyTheTissueOfferedAndTheHintOnTheEye) {
    Session s("Eye_SurgeryView");
    eye::waitForPanel(s);
    EXPECT_TRUE(offered(s.node("tissueBoxIcon")));
    // The lamp hangs in the scene and not on the tool panel, but it shares the icons' dimmed
    // opacity of 150 and is checked along with them.
    for (const char* dimmed : {"syringeIcon", "pencilIcon", "towelIcon", "lampSprite"})
        EXPECT_EQ(s.node(dimmed)["opacity"], 150) << dimmed << " should start dimmed";
    const Json& hint = s.node("hintSprite");
    EXPECT_TRUE(hint["visible"].get<bool>());
    expectAt(hint, s.node("targetMarker"), "the hint should point where the tissue wipes");
    EXPECT_GT(hint["actions"].get<int>(), 0) << "the hint should spin and pulse";
    const Json& line = s.node("pencilLineSprite");
    EXPECT_EQ(line["opacity"], 0);
    // The first number of a box is its left edge. It equals the node's x when the sprite is
    // anchored at its left end; a centred anchor would put the edge half a width further left.
    EXPECT_NEAR(line["box"][0].get<double>(), line["x"].get<double>(), 0.01)
        << "the eye line's left end should sit at its position";
    EXPECT_FALSE(s.node("faceTowelSprite")["visible"].get<bool>());
}

TEST(EyeSurgery, ToolIconsCannotBeReachedDuringTheFirstSecond) {
    // At 0.5 s the panel is still on its way, so the icon's final place cannot be read from the
    // run under test. A second run waits for the panel and supplies the point, which is then
    // tapped early in a fresh run.
    Session later("Eye_SurgeryView");
    eye::waitForPanel(later);
    Point tissue = iconTouch(later, "tissueBoxIcon");
    Session s("Eye_SurgeryView");
    s.wait(0.5).tap(tissue);
    EXPECT_EQ(tapsSince(s.finish(), 0), 0u) << "the tissue icon was picked up before the panel slid in";
}

// --- picking up -------------------------------------------------------------

struct DimmedCase {
    // Serves both as the node to touch and as the suffix of the test's name, so it has to be
    // unique and made of letters, digits and underscores.
    const char* name;
    bool onPanel;  // an icon on the tool panel, else a sprite pressed where it hangs
};
// GoogleTest finds this overload through the namespace of the type and prints the name in its
// reports instead of the raw bytes of the struct. It must therefore stay in the same namespace as
// the case type, as must the ones below.
void PrintTo(const DimmedCase& c, std::ostream* os) { *os << c.name; }

class EyeSurgeryDimmed : public ::testing::TestWithParam<DimmedCase> {};

// Touches a dimmed tool, drags the finger through the points where a held tool would meet the eye,
// and releases where it began. No tap sound and no input event may follow, since a pick-up gives
// the first and a contact the second.
TEST_P(EyeSurgeryDimmed, TouchPicksNothingUpAndItsReleaseOnlyHidesTheHint) {
    const DimmedCase& c = GetParam();
    Session s("Eye_SurgeryView");
    eye::waitForPanel(s);
    double t0 = s.time();
    Point at = c.onPanel ? iconTouch(s, c.name) : onScreen(s, c.name);
    // Whatever could have been picked up, drag to where every tool would touch the eye.
    s.down(at);
    // (The syringe's, pencil's and towel's probe offsets: nothing is held to read them from.)
    for (Point offset : {Point{270, -50}, Point{40, 130}, Point{20, 50}}) s.move(fingerOnto(s, "targetMarker", offset));
    s.up(at);
    const Trace& t = s.look();
    EXPECT_EQ(tapsSince(t, t0), 0u) << c.name << " at opacity 150 reacted to a touch";
    // No field is given, so an input event of either kind, on or off, would be found here; -1
    // stands for none since the touch.
    EXPECT_EQ(firstTime(t, "input", t0), -1) << "a drag after touching " << c.name << " locked input";
    EXPECT_FALSE(s.node("hintSprite")["visible"].get<bool>()) << "the release should hide the hint";
}

INSTANTIATE_TEST_SUITE_P(EyeSurgery, EyeSurgeryDimmed,
                         ::testing::Values(DimmedCase{"syringeIcon", true}, DimmedCase{"pencilIcon", true},
                                           DimmedCase{"towelIcon", true}, DimmedCase{"lampSprite", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ToolCase {
    const char* name;
    // A tool is offered once the step before it is complete, so this has to play the earlier steps
    // in order. For the towel that is the panel's wait, then tissue, syringe and pencil.
    std::function<void(Session&)> reachOffer;  // from the scene start until this tool is offered
    const char* icon;
    const char* held;
};
void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.name; }

std::vector<ToolCase> toolCases() {
    return {
        {"tissue", eye::waitForPanel, "tissueBoxIcon", "tissueInUse"},
        {"syringe", [](Session& s) { eye::waitForPanel(s); eye::wipe(s); }, "syringeIcon", "syringeInUse"},
        {"pencil", [](Session& s) { eye::waitForPanel(s); eye::wipe(s); eye::inject(s); }, "pencilIcon",
         "pencilInUse"},
        {"towel",
         [](Session& s) {
             eye::waitForPanel(s);
             eye::wipe(s);
             eye::inject(s);
             eye::mark(s);
         },
         "towelIcon", "towelInUse"},
    };
}

class EyeSurgeryTool : public ::testing::TestWithParam<ToolCase> {};

TEST_P(EyeSurgeryTool, ReleasedAwayFromTheEyeIsParkedAndOfferedAgain) {
    const ToolCase& c = GetParam();
    Session s("Eye_SurgeryView");
    c.reachOffer(s);
    ASSERT_TRUE(offered(s.node(c.icon))) << c.icon << " is not offered";
    pickUp(s, c.icon);
    // Worked out after the pick-up, because the finger point depends on the probe offset of the
    // tool now in hand.
    Point away = fingerAwayFrom(s, "targetMarker");
    s.move(away).up(away);
    // A tool that is not in use is parked at (12000, 12000), far outside the 768 x 1024 design.
    // The same place is expected after a release in the repick test.
    expectAt(s.node(c.held), 12000, 12000, std::string(c.held) + " after the release");
    EXPECT_TRUE(offered(s.node(c.icon))) << c.icon << " should pulse at full opacity again";

    // And it can be picked up again and used.
    s.frames(1);
    // Read one frame after the release, so that the tap sound of the first pick-up lies before t0
    // and the count below comes to 1 and not 2.
    double t0 = s.time();
    bringOnto(s, c.icon, "targetMarker", Lift::There);
    EXPECT_EQ(tapsSince(s.look(), t0), 1u);
    // The input lock is the sign of a contact: it comes at the moment the probe meets the target,
    // so its time shows that the second try really touched the eye.
    EXPECT_NEAR(firstTime(s.look(), "input", t0, "enabled", false), t0, kSlack) << "the second try made no contact";
}

INSTANTIATE_TEST_SUITE_P(EyeSurgery, EyeSurgeryTool, ::testing::ValuesIn(toolCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the steps' timelines -----------------------------------------------------

struct TimelineCase {
    const char* name;
    std::function<void(Session&)> reach;     // from the scene start to just before the action
    std::function<void(Session&)> complete;  // the touch that completes the action
    // This and the other times of a case count from t0, which the test reads just before the
    // completing touch.
    double inputOn;                          // seconds after the action
    double burst;                            // -1: no celebration
    const char* nextTool;                    // null: nothing offered
    // Used when nextTool is set. A value of 0.15 or less means the tool is offered practically at
    // once, and the check that it was still dimmed beforehand is left out.
    double offered;
    const char* loop;                        // looping sound the action starts, or null
    double loopEnds;                         // when that loop is stopped
};
void PrintTo(const TimelineCase& c, std::ostream* os) { *os << c.name; }

void pressSyringe(Session& s) { press(s, "syringeInUse"); }
void pressPencil(Session& s) { press(s, "pencilInUse"); }
// Stops with the towel offered but not yet laid. The lamp cases have to add eye::layTowel
// themselves.
void toTheTowel(Session& s) {
    eye::waitForPanel(s);
    eye::wipe(s);
    eye::inject(s);
    eye::mark(s);
}

std::vector<TimelineCase> timelineCases() {
    // Builds a touch that picks the tool up and brings its probe onto the target, leaving the
    // finger down: the contact itself must complete the step, without a release. The icon's
    // pointer is captured by value and stays valid because string literals live as long as the
    // program.
    auto drag = [](const char* icon) {
        return [=](Session& s) {
            pickUp(s, icon);
            Point to = fingerOnto(s, "targetMarker");
            s.move(to);
        };
    };
    return {
        {"tissue_contact", eye::waitForPanel, drag("tissueBoxIcon"), 1.2, 2.5, "syringeIcon", 2.5,
         "towel_playing.mp3", 2.5},
        {"syringe_placed", [](Session& s) { eye::waitForPanel(s); eye::wipe(s); }, drag("syringeIcon"),
         1.2, -1, nullptr, 0, nullptr, 0},
        {"syringe_press", [](Session& s) { eye::waitForPanel(s); eye::wipe(s); eye::restSyringe(s); }, pressSyringe, 2.2,
         1.2, "pencilIcon", 2.4, nullptr, 0},
        {"pencil_placed", [](Session& s) { eye::waitForPanel(s); eye::wipe(s); eye::inject(s); },
         drag("pencilIcon"), 1.2, -1, nullptr, 0, nullptr, 0},
        // The pencil's lock has no timer: its own sequence lifts it at 2.0 s.
        {"pencil_press",
         [](Session& s) {
             eye::waitForPanel(s);
             eye::wipe(s);
             eye::inject(s);
             eye::restPencil(s);
         },
         pressPencil, 2.0, 1.2, "towelIcon", 2.0, "laser gun.mp3", 1.2},
        {"towel_contact", toTheTowel, drag("towelIcon"), 1.2, -1, "lampSprite", 0, nullptr, 0},
        {"lamp_press", [](Session& s) { toTheTowel(s); eye::layTowel(s); },
         // The lamp's lock goes with the scene: the fade into the close-up
         // (from 1.0 s, 0.5 s long) brings input back as it ends.
         [](Session& s) { press(s, "lampSprite"); }, 1.5, 0.2, nullptr, 0, nullptr, 0},
    };
}

class EyeSurgeryTimeline : public ::testing::TestWithParam<TimelineCase> {};

// Reaches the step, performs its touch, records about 3 s and then compares the trace with the
// case's times. Events give exact times for input and sounds; the offer of the next tool is read
// from the dumps.
TEST_P(EyeSurgeryTimeline, InputBurstNextToolAndSoundComeOnTime) {
    const TimelineCase& c = GetParam();
    Session s("Eye_SurgeryView");
    c.reach(s);
    double t0 = s.time();
    c.complete(s);
    // Thirty dumps 0.1 s apart cover 3.0 s, enough for the latest moment looked up, 2.55 s. A new
    // case with a later offer, burst or loop end would need a longer recording.
    for (int i = 0; i < 30; ++i) s.wait(0.1).snapshot();
    const Trace& t = s.look();

    // Asserted, because without the lock the action did not happen and the times below would have
    // nothing to refer to.
    ASSERT_NEAR(firstTime(t, "input", t0, "enabled", false), t0, kSlack) << "the action did not lock input";
    EXPECT_NEAR(firstTime(t, "input", t0, "enabled", true), t0 + c.inputOn, kSlack) << "input came back late or early";
    double burst = firstTime(t, "sfx_play", t0, "file", "spa_glitter.mp3");
    // With no celebration expected, the search must find no glitter sound in the whole recording
    // after t0, which it reports as -1.
    if (c.burst < 0)
        EXPECT_EQ(burst, -1) << "no celebration was expected";
    else
        EXPECT_NEAR(burst, t0 + c.burst, kSlack) << "the celebration came at the wrong time";
    if (c.nextTool) {
        // A lookup returns the first dump at or after the time asked for, up to 0.1 s later, so
        // the margin of 0.15 s keeps the early sample before the offer. For an offer at 2.5 s,
        // 2.35 finds the dump near 2.4, still dimmed, and 2.55 the one near 2.6, already offered.
        if (c.offered > 0.15) {
            EXPECT_EQ(nodeAt(t, t0 + c.offered - 0.15, c.nextTool)["opacity"], 150)
                << c.nextTool << " was offered too early";
        }
        EXPECT_TRUE(offered(nodeAt(t, t0 + c.offered + 0.05, c.nextTool))) << c.nextTool << " was not offered " << c.offered << " s after the action";
    }
    if (c.loop) {
        // Searches the run from its start, not from t0. A case whose earlier steps already play
        // the same file would find that older sound and fail the time check below.
        const Json* play = t.first("sfx_play", "file", c.loop);
        ASSERT_NE(play, nullptr) << c.loop << " did not play";
        EXPECT_TRUE((*play)["loop"].get<bool>());
        EXPECT_NEAR((*play)["t"].get<double>(), t0, kSlack);
        double stop = -1;
        // Looks for the first event from t0 on that ends this loop: either a stop of all sounds or
        // a stop with the loop's own id. Stops of other sounds are passed over, and if none fits,
        // -1 fails the check below.
        for (const Json& e : t.events) {
            double at = e["t"].get<double>();
            if (at < t0 || (e["ev"] != "sfx_stop_all" && !(e["ev"] == "sfx_stop" && e["id"] == (*play)["id"])))
                continue;
            stop = at;
            break;
        }
        EXPECT_NEAR(stop, t0 + c.loopEnds, kSlack) << c.loop << " was not stopped on time";
    }
}

INSTANTIATE_TEST_SUITE_P(EyeSurgery, EyeSurgeryTimeline, ::testing::ValuesIn(timelineCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// --- resting tools and the lamp -----------------------------------------------

struct RestCase {
    const char* name;
    std::function<void(Session&)> offer;  // until the tool is offered, or the lamp armed
    const char* icon;                     // the tool laid on the eye; null: the lamp
    const char* sprite;
};
void PrintTo(const RestCase& c, std::ostream* os) { *os << c.name; }

class EyeSurgeryRest : public ::testing::TestWithParam<RestCase> {};

// Lays the tool on the eye, or takes the lamp as it hangs, then touches far from it and finally on
// it. The first touch must give no tap sound, the second exactly one and an input lock.
TEST_P(EyeSurgeryRest, IsPressedOnItselfAndNowhereElse) {
    const RestCase& c = GetParam();
    Session s("Eye_SurgeryView");
    c.offer(s);
    if (c.icon) {
        // A tool rests at its own place wherever its probe met the eye: a
        // contact nearer the target's corner rests it at the same point.
        pickUp(s, c.icon);
        Point on = fingerOnto(s, "targetMarker");
        // The copy takes over the script so far, with the tool in hand and the finger down, so the
        // two runs differ just in their contact points, 20 apart in x and y.
        Session corner = s;
        corner.move({on.x + 20, on.y + 20}).up({on.x + 20, on.y + 20}).wait(1.3);
        s.move(on).up(on).wait(1.3);
        expectAt(s.node(c.sprite), corner.node(c.sprite), std::string(c.sprite) + " rests where the contact was");
    } else {
        // The unnamed session has played no step and so shows the lamp's starting place. It lives
        // until the call has returned, which keeps the node borrowed from it valid inside
        // expectAt.
        expectAt(s.node(c.sprite), Session(eye::kScene).node(c.sprite), "the lamp waits where it hangs from the start");
    }
    double t0 = s.time();
    // Well away from the sprite: the other side of the face.
    Point at = onScreen(s, c.sprite);
    // Moves 300 across the middle of the 768 wide design, which keeps the tap on the screen: a
    // sprite at x = 500 is missed at 200, one at 200 is missed at 500. The short wait separates
    // this touch from the real press, timed from t1.
    s.tap({at.x > 384 ? at.x - 300 : at.x + 300, at.y}).wait(0.1);
    EXPECT_EQ(tapsSince(s.look(), t0), 0u) << "a touch away from " << c.sprite << " pressed it";
    double t1 = s.time();
    press(s, c.sprite);
    EXPECT_EQ(tapsSince(s.look(), t1), 1u) << c.sprite << " did not react to its press";
    EXPECT_NEAR(firstTime(s.look(), "input", t1, "enabled", false), t1, kSlack);
}

INSTANTIATE_TEST_SUITE_P(
    EyeSurgery, EyeSurgeryRest,
    ::testing::Values(RestCase{"syringe",
                               [](Session& s) {
                                   eye::waitForPanel(s);
                                   eye::wipe(s);
                               },
                               "syringeIcon", "syringeInUse"},
                      RestCase{"pencil",
                               [](Session& s) {
                                   eye::waitForPanel(s);
                                   eye::wipe(s);
                                   eye::inject(s);
                               },
                               "pencilIcon", "pencilInUse"},
                      RestCase{"lamp", [](Session& s) { toTheTowel(s); eye::layTowel(s); }, nullptr, "lampSprite"}),
    [](const auto& info) { return std::string(info.param.name); });

// The resting syringe's needle, up and right of its centre, points past the
// closed lids' outer corner instead of into them; the barrel above the lids
// still leaves the pointer on the plunger for the press.
TEST(EyeSurgery, RestingSyringeNeedleLiesOffTheClosedLids) {
    Session s("Eye_SurgeryView");
    eye::waitForPanel(s);
    eye::wipe(s);
    eye::restSyringe(s);
    const Json syringe = s.node("syringeInUse"), lids = s.node("eyeCloseSprite");
    // Smaller y is higher up, so the tip lies 150 right of and 30 above the sprite's position: for
    // a syringe at (400, 500) it would be (550, 470). The offset belongs to the artwork and has to
    // change with it.
    const Point tip{syringe["x"].get<double>() + 150, syringe["y"].get<double>() - 30};
    const bool onLids = box(lids).contains(tip);
    EXPECT_FALSE(onLids) << "the needle tip (" << tip.x << ", " << tip.y << ") rests on the closed lids";
    const Json& hint = s.node("hintSprite");
    EXPECT_TRUE(hint["visible"].get<bool>());
    // The plunger is the barrel's end away from the needle, left of the syringe's centre.
    EXPECT_TRUE(box(syringe).contains(boxCentre(hint))) << "the hint is off the resting syringe";
    EXPECT_LT(hint["x"].get<double>(), syringe["x"].get<double>()) << "the hint is not on the plunger's side";
}

struct RepickCase {
    const char* name;
    std::function<void(Session&)> reach;
    const char* icon;
    const char* held;
    // Distance from the finger to the held sprite's position, in the layer's coordinates. With
    // {120, -20}, a finger over layer point (300, 400) should hold the syringe at (420, 380).
    Point spriteOffset;
};
void PrintTo(const RepickCase& c, std::ostream* os) { *os << c.name; }

class EyeSurgeryRepick : public ::testing::TestWithParam<RepickCase> {};

// The resting tool's icon keeps full opacity, so the child can take the tool
// off the eye again; nothing gets stuck and it can be laid down once more.
TEST_P(EyeSurgeryRepick, IconPickedUpAgainTakesTheRestingToolAwayAndItCanRestAgain) {
    const RepickCase& c = GetParam();
    Session s("Eye_SurgeryView");
    c.reach(s);
    // Copied and not kept as a reference, because the commands below extend the run and this state
    // is needed again at the end.
    const Json firstRest = s.node(c.held);
    EXPECT_EQ(s.node(c.icon)["opacity"], 255) << c.icon << " should stay at full opacity while its tool rests";
    double t0 = s.time();
    pickUp(s, c.icon);
    Point away = fingerAwayFrom(s, "targetMarker");
    s.move(away);
    EXPECT_EQ(tapsSince(s.look(), t0), 1u) << c.icon << " could not be picked up again";
    // The finger point belongs to the screen and the sprite's x and y to the layer, which may be
    // squeezed on tall screens, so the point is converted before the offset is added.
    Point under = layerPointUnder(s, away);
    expectAt(s.node(c.held), under.x + c.spriteOffset.x, under.y + c.spriteOffset.y,
             std::string(c.held) + " should follow the finger");
    s.up(away);
    expectAt(s.node(c.held), 12000, 12000, std::string(c.held) + " after the release");
    EXPECT_TRUE(offered(s.node(c.icon)));

    bringOnto(s, c.icon, "targetMarker", Lift::There);
    s.wait(1.3);
    expectAt(s.node(c.held), firstRest, std::string(c.held) + " resting again where it rested first");
    // The press offers the next tool after 2.4 s for the syringe and 2.0 s for the pencil, so 2.6
    // s is past both. The icon's drop from 255 to 150 then tells a completed step from a tool that
    // still rests.
    press(s, c.held).wait(2.6);
    EXPECT_EQ(s.node(c.icon)["opacity"], 150) << "the press after a second rest did not complete the step";
}

INSTANTIATE_TEST_SUITE_P(
    EyeSurgery, EyeSurgeryRepick,
    ::testing::Values(RepickCase{"syringe",
                                 [](Session& s) {
                                     eye::waitForPanel(s);
                                     eye::wipe(s);
                                     eye::restSyringe(s);
                                 },
                                 "syringeIcon", "syringeInUse", {120, -20}},
                      RepickCase{"pencil",
                                 [](Session& s) {
                                     eye::waitForPanel(s);
                                     eye::wipe(s);
                                     eye::inject(s);
                                     eye::restPencil(s);
                                 },
                                 "pencilIcon", "pencilInUse", {20, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EyeSurgery, SyringePressPlaysItsFourFramesAndSendsItOff) {
    Session s("Eye_SurgeryView");
    eye::waitForPanel(s);
    eye::wipe(s);
    eye::restSyringe(s);
    // The celebration comes 1.2 s after the press; this looks just after it, while the last frame
    // should still be shown. The further 1.2 s below give the syringe time to leave.
    press(s, "syringeInUse").wait(1.3);
    EXPECT_EQ(s.node("syringeInUse")["image"], "Eye_surgery_Syring-4_Use.png") << "the last frame should stay shown";
    EXPECT_FALSE(s.node("hintSprite")["visible"].get<bool>());
    s.wait(1.2);
    EXPECT_TRUE(offScreen(s, "syringeInUse")) << "the syringe should leave the screen";
}

TEST(EyeSurgery, PencilPressDrawsTheLineAndLeaves) {
    Session s("Eye_SurgeryView");
    eye::waitForPanel(s);
    eye::wipe(s);
    eye::inject(s);
    eye::restPencil(s);
    // Looks just after the line's fade of 1 s. The second wait brings the total to 2.1 s, past the
    // 2.0 s at which the pencil's own sequence gives input back.
    press(s, "pencilInUse").wait(1.1);
    EXPECT_EQ(s.node("pencilLineSprite")["opacity"], 255) << "the eye line should be faded in after 1 s";
    s.wait(1.0);
    EXPECT_TRUE(offScreen(s, "pencilInUse")) << "the pencil should leave the screen after its moves";
}

TEST(EyeSurgery, TowelLiesOnThePatientAndOffersTheLamp) {
    Session s("Eye_SurgeryView");
    toTheTowel(s);
    eye::layTowel(s);
    EXPECT_TRUE(s.node("faceTowelSprite")["visible"].get<bool>());
    EXPECT_TRUE(offered(s.node("lampSprite"))) << "the lamp should pulse at full opacity";
    EXPECT_EQ(s.node("towelIcon")["opacity"], 150);
    const Json& hint = s.node("hintSprite");
    expectAt(hint, s.node("lampSprite"), "hint on the lamp");
    EXPECT_TRUE(hint["visible"].get<bool>());
    // Two sprites share the towel's role: the one held by the finger must be gone while
    // faceTowelSprite shows it lying on the patient.
    EXPECT_TRUE(offScreen(s, "towelInUse")) << "the towel sprite should have left the screen";
}

TEST(EyeSurgery, LampPressLightsTheLampAndFadesIntoTheCloseUp) {
    Session s("Eye_SurgeryView");
    toTheTowel(s);
    eye::layTowel(s);
    double t0 = s.time();
    press(s, "lampSprite").wait(0.1);
    EXPECT_EQ(s.node("lampSprite")["image"], "Eye_surgery_Light-On.png");
    // The change starts 1.0 s after the press and fades for 0.5 s. At 2.1 s in total the fade is
    // over, which the last check needs, since the lamp's input lock is lifted when the fade ends.
    s.wait(2.0);
    const Json* zoom = s.look().first("scene", "to", "Eye_SurgeryView_ZOOM");
    ASSERT_NE(zoom, nullptr) << "no scene change into the close-up";
    EXPECT_NEAR((*zoom)["t"].get<double>(), t0 + 1.0, kSlack);
    EXPECT_EQ((*zoom)["transition"], "fade");
    EXPECT_DOUBLE_EQ((*zoom)["duration"].get<double>(), 0.5);
    EXPECT_TRUE(s.look().inputEnabledAtEnd()) << "the close-up started with input off";
}

}  // namespace
}  // namespace simtest
