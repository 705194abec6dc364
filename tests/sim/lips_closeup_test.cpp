// The lips close-up, played through kelmora-sim: cotton, knife, syringe and
// the four stitches, up to the settings panel opening.
#include <gtest/gtest.h>

#include <algorithm>

#include "sim/surgery_steps.h"

using namespace simtest;

namespace {
// The close-up with its tool panel at rest.
Session closeUp() {
    Session s(lipsZoom::kScene);
    // Tests read positions and touch icons right after this, so the panel must have stopped
    // moving.
    s.wait(2.2);
    return s;
}

// The tools are offered one after another, so a test of a later tool has to play the earlier steps
// first. This helper stops where the knife can be taken.
Session knifeOffered() {
    Session s = closeUp();
    lipsZoom::rubIn(s);
    return s;
}

// The order of these steps is fixed: each one leaves the next tool offered, and a dimmed icon
// cannot be picked up. Changing the order would leave a step without its tool.
Session threadOffered() {
    Session s = knifeOffered();
    lipsZoom::restKnife(s);
    lipsZoom::cut(s);
    lipsZoom::restSyringe(s);
    lipsZoom::inject(s);
    return s;
}

// Reading a node does not move the script on, so several readings in a row describe the same
// moment.
int opacity(const Session& s, const char* name) { return s.node(name)["opacity"].get<int>(); }

// Probe centre whose box just overlaps (by `overlap`) a target box centred
// at `target`, coming from its left (side -1) or its right (+1).
Point touchingFrom(int side, Point target, const Box& targetBox, const Box& probeBox, double overlap = 1) {
    // With a target 100 wide centred at x 300, a probe 40 wide and an overlap of 1, side -1 gives
    // 300 - (70 - 1) = 231. The probe's right edge is then at 251, one unit past the target's left
    // edge at 250.
    return {target.x + side * ((targetBox.w + probeBox.w) / 2 - overlap), target.y};
}
}  // namespace

TEST(LipsCloseUp, StartsWithTheCottonOfferedAndTheWoundHidden) {
    Session s = closeUp();
    Trace t = s.look();
    EXPECT_EQ(t.get("cottonIcon")["opacity"], 255);
    // Opacity tells the state of an icon: 255 is offered and 150 is dimmed. The later tests use
    // the same two values to see when a step completes.
    for (const char* icon : {"knifeIcon", "syringeIcon", "threadIcon"}) EXPECT_EQ(t.get(icon)["opacity"], 150) << icon;
    // The cotton sits higher and further left on the panel than the other three.
    Point cotton = box(t.get("cottonIcon")).centre(), knife = box(t.get("knifeIcon")).centre();
    // The y axis points up, so the greater y is the higher icon.
    EXPECT_GT(cotton.y, knife.y);
    EXPECT_LT(cotton.x, knife.x);
    EXPECT_EQ(t.get("medicineSprite")["opacity"], 0);
    EXPECT_EQ(t.get("cutsSprite")["opacity"], 0);
    Json line = t.get("pencilLineSprite");
    EXPECT_TRUE(line["visible"].get<bool>());
    EXPECT_EQ(line["opacity"], 255);
    EXPECT_DOUBLE_EQ(line["sy"].get<double>(), 0.5) << "the marking shows at half height";
    Json hint = t.get("hintSprite");
    EXPECT_TRUE(hint["visible"].get<bool>());
    EXPECT_DOUBLE_EQ(hint["x"].get<double>(), t.get("medicineSprite")["x"].get<double>()) << "the hint marks the medicine";
    EXPECT_DOUBLE_EQ(hint["y"].get<double>(), t.get("medicineSprite")["y"].get<double>());
    // The close-up character is drawn under the background.
    std::vector<std::string> order;
    for (auto& n : (*t.lastDump())["nodes"]) order.push_back(n["name"]);
    // The index in the dump stands for the drawing order, a lower index being drawn earlier. A
    // name that is not found gives order.size(), so a missing character fails the comparison
    // below.
    auto at = [&](const char* name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
    EXPECT_LT(at("closeUpCharacterSprite"), at("backgroundSprite"));
}

TEST(LipsCloseUp, DimmedIconsPickNothingUp) {
    Session s = closeUp();
    for (const char* icon : {"knifeIcon", "syringeIcon", "threadIcon"}) s.tap(iconTouch(s, icon));
    s.wait(0.1);
    // Taking a tool plays tap_sound.mp3, so the absence of that sound shows that the taps on the
    // dimmed icons took nothing.
    EXPECT_FALSE(s.run().has("sfx_play", "file", "tap_sound.mp3")) << "a tool not yet offered was taken";
    lipsZoom::rubIn(s);
    // Rubbing in began with taking the cotton, which made the same sound. Searching from this time
    // on leaves that one out, and a negative result means that no later one was found.
    double after = s.scriptTime();
    s.tap(iconTouch(s, "cottonIcon")).wait(0.1);
    EXPECT_LT(firstTime(s.run(), "sfx_play", after, "file", "tap_sound.mp3"), 0) << "the used cotton was taken again";
}

TEST(LipsCloseUp, RubbingCompletesOnTheFirstRubThatFinds245) {
    Session s = closeUp();
    pickUp(s, "cottonIcon");
    rub(s, "medicineSprite", 49);
    EXPECT_EQ(opacity(s, "medicineSprite"), 245) << "49 rubs of 5 from 0";
    EXPECT_EQ(opacity(s, "knifeIcon"), 150) << "the rub that reaches 245 must not complete the step";
    double last = s.scriptTime();
    // The 50th rub finds the opacity at 245 and completes the step, so the medicine jumps to the
    // full 255 and not to 245 + 5 = 250.
    rub(s, "medicineSprite", 1);
    Trace t = s.look();
    EXPECT_EQ(t.get("medicineSprite")["opacity"], 255);
    EXPECT_EQ(t.get("knifeIcon")["opacity"], 255) << "the knife is offered at once";
    EXPECT_TRUE(offScreen(s, "cottonInUse")) << "the used cotton should leave the screen";
    EXPECT_NEAR(firstTime(t, "sfx_play", last, "file", "spa_glitter.mp3"), last, kFrame);
    // Input is off at the moment of completion, so a script that goes on from here has to wait
    // before its next touch.
    EXPECT_FALSE(t.inputEnabledAtEnd());
    // One rubbing loop for the whole drag, stopped by the completion.
    ASSERT_EQ(t.count("sfx_play", "file", "towel_playing.mp3"), 1u);
    const Json* loop = t.first("sfx_play", "file", "towel_playing.mp3");
    EXPECT_TRUE((*loop)["loop"].get<bool>());
    // The stop is matched by the id of the loop that was started, so stopping some other sound
    // would not satisfy the check.
    EXPECT_GE(firstTime(t, "sfx_stop", -1, "id", (*loop)["id"]), 0);
}

TEST(LipsCloseUp, RubbingOffTheMedicineDoesNothingAndReleasingKeepsTheProgress) {
    Session s = closeUp();
    pickUp(s, "cottonIcon");
    // Far from the medicine.
    Box medicine = box(s.node("medicineSprite"));
    Box probe = box(s.node("toolProbe"));
    // The probe's centre lies a whole probe width plus 40 past the medicine's right edge. Its left
    // edge therefore still clears the medicine by half its width plus 40, whatever size the
    // artwork has.
    Point away = {medicine.x + medicine.w + probe.w + 40, medicine.centre().y};
    for (int i = 0; i < 5; ++i) s.move(fingerFor(s, {away.x + i, away.y}, heldProbeOffset(s)));
    EXPECT_EQ(opacity(s, "medicineSprite"), 0);
    rub(s, "medicineSprite", 10);
    s.up({10, 10});
    Trace t = s.look();
    // Ten rubs of 5 give 50, and the five moves beside the medicine must have added nothing.
    EXPECT_EQ(t.get("medicineSprite")["opacity"], 50);
    EXPECT_TRUE(t.get("hintSprite")["visible"].get<bool>()) << "the release shows the hint again";
    EXPECT_EQ(t.get("cottonIcon")["opacity"], 255);
    const Json* loop = t.first("sfx_play", "file", "towel_playing.mp3");
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(t.count("sfx_play", "file", "towel_playing.mp3"), 1u) << "the loop restarted on every rub";
    EXPECT_GE(firstTime(t, "sfx_stop", -1, "id", (*loop)["id"]), 0) << "the release did not stop the rubbing loop";
    // The next drag carries on from 50 and starts the loop again.
    pickUp(s, "cottonIcon");
    rub(s, "medicineSprite", 1);
    t = s.look();
    EXPECT_EQ(t.get("medicineSprite")["opacity"], 55);
    EXPECT_EQ(t.count("sfx_play", "file", "towel_playing.mp3"), 2u);
}

TEST(LipsCloseUp, LeavingWhileRubbingStopsTheRubbingLoop) {
    Session s = closeUp();
    pickUp(s, "cottonIcon");
    rub(s, "medicineSprite", 3);
    // The back key while the finger is still down: its release never arrives.
    s.add("key back").wait(0.5);
    Trace t = s.run();
    // This has to hold first: if the scene had not been left, the loop check below would say
    // nothing about leaving.
    ASSERT_TRUE(t.has("scene", "to", "Level_Screen"));
    const Json* loop = t.first("sfx_play", "file", "towel_playing.mp3");
    ASSERT_NE(loop, nullptr);
    EXPECT_GE(firstTime(t, "sfx_stop", -1, "id", (*loop)["id"]), 0) << "the rubbing loop kept playing after leaving";
}

// The knife's target jumps to the cut point, left of the marker's start,
// while the knife is dragged; the marker's start no longer counts.
TEST(LipsCloseUp, KnifeCutsAtTheCutPointNotAtTheMarkersStart) {
    // The flag atCutPoint chooses which of the two places the probe is brought to, side the
    // direction it comes from, and placed whether that contact must put the knife down.
    struct Case {
        const char* what;
        bool atCutPoint;
        int side;
        bool placed;
    } cases[] = {
        {"just touching the cut point from the left", true, -1, true},
        {"just touching the marker's start from the right", false, +1, false},
    };
    // A separate session plays the normal placement to learn where the knife rests. The runner
    // repeats a script exactly, so the cases can compare coordinates with plain equality.
    Session rested = knifeOffered();
    lipsZoom::restKnife(rested);
    const Json restingKnife = rested.node("knifeInUse");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session s = knifeOffered();
        // The marker has to be read before the knife is taken, because its starting place can no
        // longer be read once the target has jumped.
        Json start = s.node("targetMarker");
        Box target = box(start), probe = box(s.node("toolProbe"));
        pickUp(s, "knifeIcon");
        s.move({700, 1000});  // any move: the target goes to the cut point
        Json marker = s.node("targetMarker");
        EXPECT_LT(marker["x"].get<double>(), start["x"].get<double>()) << "the target did not jump to the cut point";
        EXPECT_DOUBLE_EQ(marker["y"].get<double>(), start["y"].get<double>());
        const Json& aim = c.atCutPoint ? marker : start;
        Point aimAt{aim["x"].get<double>(), aim["y"].get<double>()};
        // The overlap is one unit, from the outer side of each place: left of the cut point, right
        // of the old start. A target that had stayed at the start, or a box reaching over both,
        // would turn a case round.
        s.move(fingerFor(s, touchingFrom(c.side, aimAt, target, probe), heldProbeOffset(s)));
        Json knife = s.node("knifeInUse");
        bool placed = knife["x"] == restingKnife["x"] && knife["y"] == restingKnife["y"];
        EXPECT_EQ(placed, c.placed);
        // Placing the knife switches input off, while a miss leaves the drag going with input on.
        EXPECT_EQ(s.look().inputEnabledAtEnd(), !c.placed);
    }
}

TEST(LipsCloseUp, CutShowsTheWoundAndOffersTheSyringe) {
    Session s = knifeOffered();
    lipsZoom::restKnife(s);
    double pressAt = s.scriptTime();
    press(s, "knifeInUse");
    s.wait(0.55);
    Trace t = s.look();
    EXPECT_EQ(t.get("cutsSprite")["opacity"], 255);
    EXPECT_EQ(t.get("medicineSprite")["opacity"], 0);
    EXPECT_EQ(t.get("pencilLineSprite")["opacity"], 0);
    // This brings the time since the press to 1.40 s, with the syringe still dimmed. The next 0.15
    // s brings it to 1.55 s, so the offer must fall between the two.
    s.wait(0.85);
    EXPECT_EQ(opacity(s, "syringeIcon"), 150) << "offered before the knife has left";
    s.wait(0.15);
    EXPECT_EQ(opacity(s, "syringeIcon"), 255);
    EXPECT_NEAR(firstTime(s.run(), "sfx_play", pressAt, "file", "spa_glitter.mp3"), pressAt + 1.2, 2 * kFrame);
}

TEST(LipsCloseUp, InjectionReshapesTheLipsTwiceAndLowersTheWound) {
    Session s = knifeOffered();
    lipsZoom::restKnife(s);
    lipsZoom::cut(s);
    pickUp(s, "syringeIcon");
    Json wound = s.node("cutsSprite");
    Json marker = s.node("targetMarker");
    EXPECT_DOUBLE_EQ(marker["x"].get<double>(), wound["x"].get<double>()) << "the syringe aims at the wound";
    EXPECT_DOUBLE_EQ(marker["y"].get<double>(), wound["y"].get<double>());
    dragOnto(s, "targetMarker");
    s.up({10, 10}).wait(1.3);
    // The wound's height is taken with the syringe at rest and before the press, as the base for
    // all the drops below.
    double woundY = s.node("cutsSprite")["y"].get<double>();
    press(s, "syringeInUse");
    struct Stage {
        double at;
        const char* lips;
        double woundDrop;
    } stages[] = {{0.55, "Lips_ZoomView_Lip-1.png", 0},
                  {0.65, "Lips_ZoomView_Lip-2.png", 5},
                  {1.05, "Lips_ZoomView_Lip-3.png", 10}};
    // The stage times count from the press, so each turn waits just the difference: 0.55 s, then
    // 0.10 s, then 0.40 s. The drops are totals as well, so the wound goes down 5 twice and ends
    // 10 lower.
    double waited = 0;
    for (const Stage& st : stages) {
        s.wait(st.at - waited);
        waited = st.at;
        Trace t = s.look();
        EXPECT_EQ(t.get("lipsSprite")["image"], st.lips) << "at " << st.at << " s";
        EXPECT_NEAR(t.get("cutsSprite")["y"].get<double>(), woundY - st.woundDrop, 1e-3) << "at " << st.at << " s";
    }
    // The waits add up to 2.3 s here and to 2.45 s after the next one, which encloses the offer at
    // 2.4 s.
    s.wait(2.3 - waited);
    EXPECT_EQ(opacity(s, "threadIcon"), 150);
    s.wait(0.15);
    EXPECT_EQ(opacity(s, "threadIcon"), 255) << "the thread is offered 2.4 s after the press";
}

TEST(LipsCloseUp, FourStitchesWithTheirVoicesThenThePanelOpens) {
    Session s = threadOffered();
    // This rest, reached after a contact at {20, 20}, is compared below with the rest after an
    // ordinary drag onto the marker. The two must agree, so the needle's resting place may not
    // depend on where it touched.
    const Json cornerRest = restAfterContactAt(s, "threadIcon", "needleInUse", {20, 20});
    pickUp(s, "threadIcon");
    EXPECT_TRUE(box(s.node("cutsSprite")).contains(boxCentre(s.node("targetMarker")))) << "the stitches go off the wound";
    dragOnto(s, "targetMarker");
    s.up({10, 10}).wait(1.3);
    Json needle = s.node("needleInUse");
    EXPECT_DOUBLE_EQ(needle["x"].get<double>(), cornerRest["x"].get<double>()) << "the rest follows the contact";
    EXPECT_DOUBLE_EQ(needle["y"].get<double>(), cornerRest["y"].get<double>());

    // The sounds are counted from here, after the needle was taken, so the tap sound of picking it
    // up is not among the five expected below.
    double start = s.scriptTime();
    // The needle zigzags: each stitch moves it 30 to the left and 200 down or up in turn. After
    // three stitches it stands 90 further left and 200 lower.
    const double dy[] = {-200, 200, -200};
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE("stitch " + std::to_string(n));
        Json before = s.node("needleInUse");
        press(s, "needleInUse");
        // Within 0.8 s of a stitch a press on the needle is not delivered.
        s.wait(0.5);
        // If this early press sewed, the wound's picture would be one number ahead. The 0.5 s and
        // 0.6 s waits make 1.1 s, so the next turn's press falls outside the 0.8 s again and the
        // needle has finished moving.
        press(s, "needleInUse");
        s.wait(0.6);
        Json after = s.node("needleInUse");
        EXPECT_EQ(s.node("cutsSprite")["image"], "Lips_ZoomView_Lips_injury" + std::to_string(n) + ".png");
        EXPECT_NEAR(after["x"].get<double>() - before["x"].get<double>(), -30, 1e-3);
        EXPECT_NEAR(after["y"].get<double>() - before["y"].get<double>(), dy[n - 1], 1e-3);
    }
    double fourth = s.scriptTime();
    press(s, "needleInUse");
    s.wait(0.9);
    // A press after the last stitch sews nothing and locks input only briefly.
    press(s, "needleInUse");
    // With the 0.9 s before it this makes 2.6 s since the fourth stitch, past both the panel's
    // opening at 1.2 s and the wound's fading at 2.5 s.
    s.wait(1.7);
    Trace t = s.look();

    std::vector<std::string> voices;
    for (auto& f : t.sounds(start))
        if (f == "Girl.m4a" || f == "Girl1.m4a") voices.push_back(f);
    EXPECT_EQ(voices, (std::vector<std::string>{"Girl.m4a", "Girl1.m4a", "Girl.m4a", "Girl1.m4a"}));
    size_t taps = 0;
    for (auto& f : t.sounds(start))
        if (f == "tap_sound.mp3") ++taps;
    EXPECT_EQ(taps, 5u) << "four stitches and the press after them; the presses inside 0.8 s were not delivered";
    EXPECT_EQ(t.get("cutsSprite")["image"], "Lips_ZoomView_Lips_injury4.png");
    EXPECT_NEAR(firstTime(t, "sfx_play", fourth, "file", "Tap.mp3"), fourth + 1.2, 2 * kFrame)
        << "the settings panel opens 1.2 s after the fourth stitch";
    EXPECT_DOUBLE_EQ(t.get("settingButton")["rot"].get<double>(), 180.0);
    EXPECT_EQ(t.get("cutsSprite")["opacity"], 0) << "the wound has faded out 2.5 s after the last stitch";
    // The first world value is the needle's left edge, so the whole needle lies beyond x 768.
    EXPECT_GT(t.get("needleInUse")["world"][0].get<double>(), 768) << "the needle has left the screen";
    EXPECT_TRUE(t.inputEnabledAtEnd());
}
