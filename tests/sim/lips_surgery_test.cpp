// The lips surgery's first scene, played through kelmora-sim: from the
// selection screen, the five steps, the lamp and the fade into the close-up.
#include <gtest/gtest.h>

#include "sim/surgery_steps.h"

using namespace simtest;

namespace {
// The lips scene with its tool panel at rest.
Session lipsScene() {
    // Begins in the lips scene itself, so the selection screen's ad, burst and transition stay out
    // of the trace.
    Session s(lips::kScene);
    s.wait(2.2);
    return s;
}

int opacity(const Session& s, const char* name) { return s.node(name)["opacity"].get<int>(); }

// The input switch's changes after `from`, as (time, enabled).
std::vector<std::pair<double, bool>> inputChanges(const Trace& t, double from) {
    // Takes the events at or after `from`, in trace order, so the first pair is the first switch
    // after the step under test began.
    std::vector<std::pair<double, bool>> out;
    for (auto& e : t.of("input", from)) out.emplace_back(e["t"].get<double>(), e["enabled"].get<bool>());
    return out;
}
}  // namespace

TEST(LipsSurgery, LipsIconOfTheSelectionScreenSlidesTheLipsSceneInASecondLater) {
    Session s("Level_Screen");
    s.wait(1.1);
    // Taken before the tap, so the delay is measured from the touch itself.
    double tapAt = s.scriptTime();
    // 2.5 s cover the second before the switch and the second of sliding, with half a second to
    // spare.
    s.tap(selectionTouch(s, "lipsSurgeryIcon")).wait(2.5);
    Trace t = s.run();
    const Json* change = t.first("scene", "to", lips::kScene);
    ASSERT_NE(change, nullptr) << "the lips icon did not lead to the lips scene";
    EXPECT_EQ((*change)["transition"], "move_in_r");
    EXPECT_DOUBLE_EQ((*change)["duration"].get<double>(), 1.0);
    EXPECT_NEAR((*change)["t"].get<double>(), tapAt + 1.0, 2 * kFrame);
}

TEST(LipsSurgery, FullPlaythroughFromTheSelectionScreenToTheOpenPanel) {
    Session s("Level_Screen");
    s.wait(1.1);
    s.tap(selectionTouch(s, "lipsSurgeryIcon"));
    // 4.2 s in all. Starting earlier would touch the tissue before the panel is in place, and the
    // first pick-up would be lost.
    s.wait(1.0 + 1.0 + 2.2);  // the switch, the slide-in, the tool panel
    lips::play(s);
    lipsZoom::play(s);
    // The time of the fourth stitch's press, provided that the close-up's playthrough ends with
    // that press and no wait after it.
    double lastStitch = s.scriptTime();
    s.wait(2.0);
    Json setting = s.node("settingButton");
    Trace t = s.run();

    // A failed run could still leave a partial trace, so the exit code is checked before anything
    // is read from it.
    ASSERT_EQ(t.exitCode, 0) << t.errors;
    std::vector<std::string> scenes = t.scenes();
    std::vector<std::string> expected = {"Level_Screen", lips::kScene, lipsZoom::kScene};
    // Guards the step back by three below, which needs at least three scenes. Comparing the last
    // three leaves room for a scene shown before the selection screen.
    ASSERT_GE(scenes.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(scenes.end() - 3, scenes.end()), expected);
    // The panel opens 1.2 s after the last stitch: its cog turns half a turn.
    EXPECT_NEAR(firstTime(t, "sfx_play", lastStitch, "file", "Tap.mp3"), lastStitch + 1.2, 2 * kFrame);
    EXPECT_DOUBLE_EQ(setting["rot"].get<double>(), 180.0);
    EXPECT_TRUE(t.inputEnabledAtEnd());
    size_t bursts = t.count("sfx_play", "file", "spa_glitter.mp3");
    // Tissue, syringe, pencil, lamp; cotton, knife, syringe.
    EXPECT_EQ(bursts, 1u + 7u) << "one burst on the selection screen and one per completed step";
}

TEST(LipsSurgery, ToolsCannotBeTakenBeforeThePanelHasSlidIn) {
    // A second session is played to the panel's rest to find where the icon will be; the early
    // touch at 0.5 s then goes to that place, not to where the icon is at the time.
    Session later = lipsScene();
    Point tissue = iconTouch(later, "tissueBoxIcon");
    Session early(lips::kScene);
    early.wait(0.5).tap(tissue).wait(0.1);
    Trace t = early.run();
    EXPECT_FALSE(t.has("sfx_play", "file", "tap_sound.mp3")) << "a touch where the icon will be picked it up early";
}

TEST(LipsSurgery, DimmedIconsAndTheUnarmedLampIgnoreTouches) {
    Session s = lipsScene();
    for (const char* icon : {"syringeIcon", "pencilIcon", "towelIcon"}) {
        EXPECT_EQ(opacity(s, icon), 150) << icon;
        // The dimmed icons are touched at their proper places, so a touch that does nothing was
        // refused and did not merely miss.
        s.tap(iconTouch(s, icon));
    }
    EXPECT_EQ(opacity(s, "lampSprite"), 150);
    press(s, "lampSprite");
    s.wait(0.1);
    Json hint = s.node("hintSprite");
    Trace t = s.run();
    EXPECT_FALSE(t.has("sfx_play", "file", "tap_sound.mp3"));
    // Covers the whole run, including the 2.2 s in which the panel slides in, so the opening must
    // not switch input either.
    EXPECT_TRUE(t.of("input").empty()) << "input was switched by a touch that should do nothing";
    EXPECT_FALSE(hint["visible"].get<bool>()) << "a release hides the hint";
    EXPECT_EQ(opacity(s, "tissueBoxIcon"), 255);
    // Once used, the tissue is dimmed and stays on the panel for nothing.
    lips::wipe(s);
    // The wipe has already played the pick-up sound, so just what follows counts.
    double after = s.scriptTime();
    s.tap(iconTouch(s, "tissueBoxIcon")).wait(0.1);
    EXPECT_LT(firstTime(s.run(), "sfx_play", after, "file", "tap_sound.mp3"), 0) << "the used tissue was taken again";
}

TEST(LipsSurgery, ToolReleasedAwayFromTheLipsGoesBackAndCanBeTakenAgain) {
    Session s = lipsScene();
    pickUp(s, "tissueBoxIcon");
    // The tissue's own icon is dimmed too while the tissue is in hand, although it was the one on
    // offer.
    EXPECT_EQ(opacity(s, "tissueBoxIcon"), 150) << "picking up dims every icon";
    // Input is still on, as nothing was touched on the way, so this release is delivered and puts
    // the tool back.
    s.move({100, 950}).up({100, 950});
    Json tissue = s.node("tissueInUse");
    // 12000 in both directions is far outside the screen; that is where an unused tool is parked.
    EXPECT_DOUBLE_EQ(tissue["x"].get<double>(), 12000);
    EXPECT_DOUBLE_EQ(tissue["y"].get<double>(), 12000);
    Json icon = s.node("tissueBoxIcon");
    EXPECT_EQ(icon["opacity"], 255);
    // Counts the actions running on the node, so more than zero means that it is animated.
    EXPECT_GT(icon["actions"].get<int>(), 0) << "the icon pulses again";
    lips::wipe(s);
    // The syringe comes on offer when the wipe is complete, which shows that the second pick-up
    // and its contact both worked.
    EXPECT_EQ(opacity(s, "syringeIcon"), 255) << "the tissue, taken again, wiped";
}

TEST(LipsSurgery, WipingSoundLoopsUntilTheWipeEnds) {
    Session s = lipsScene();
    // Pick-up and drag add no waits, so the script time before the step is also the time of
    // contact, to within a frame.
    double contact = s.scriptTime();
    lips::wipe(s);
    Trace t = s.run();
    const Json* loop = t.first("sfx_play", "file", "towel_playing.mp3");
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE((*loop)["loop"].get<bool>());
    EXPECT_NEAR((*loop)["t"].get<double>(), contact, kFrame);
    double stopped = firstTime(t, "sfx_stop", contact, "id", (*loop)["id"]);
    // The sound outlives the input lock: input returns 1.2 s after the contact, and the loop goes
    // on for another 1.3 s.
    EXPECT_NEAR(stopped, contact + 2.5, 2 * kFrame) << "the loop must end with the wipe";
    auto input = inputChanges(t, contact);
    ASSERT_EQ(input.size(), 2u);
    EXPECT_FALSE(input[0].second);
    EXPECT_NEAR(input[1].first - input[0].first, 1.2, 2 * kFrame);
}

TEST(LipsSurgery, LeavingDuringTheWipeStopsTheWipingLoop) {
    Session s = lipsScene();
    double contact = s.scriptTime();
    pickUp(s, "tissueBoxIcon");
    dragOnto(s, "targetMarker");
    // 1.3 s is past the 1.2 s lock, so the back key is heard, and well before the wipe ends at 2.5
    // s.
    s.wait(1.3).add("key back").wait(0.5);
    Trace t = s.run();
    ASSERT_TRUE(t.has("scene", "to", "Level_Screen")) << "the back key did not leave";
    const Json* loop = t.first("sfx_play", "file", "towel_playing.mp3");
    ASSERT_NE(loop, nullptr);
    double stopped = firstTime(t, "sfx_stop", contact, "id", (*loop)["id"]);
    EXPECT_GT(stopped, 0) << "the wiping loop kept playing after the scene was left";
    // The bound is the key press plus the 0.3 s fade, about 1.6 s after the contact. A loop left
    // to end with the wipe would stop at 2.5 s and fail here.
    EXPECT_LT(stopped, contact + 1.3 + 0.3 + 2 * kFrame);
}

TEST(LipsSurgery, RestingSyringeAnswersOnlyAPressOnItself) {
    Session s = lipsScene();
    lips::wipe(s);
    // Found before the real placement, with the syringe still on the panel. Comparing the two
    // rests shows that the place does not depend on the contact.
    const Json cornerRest = restAfterContactAt(s, "syringeIcon", "syringeInUse", {20, 20});
    lips::restSyringe(s);
    Json syringe = s.node("syringeInUse");
    EXPECT_DOUBLE_EQ(syringe["x"].get<double>(), cornerRest["x"].get<double>()) << "the rest follows the contact";
    EXPECT_DOUBLE_EQ(syringe["y"].get<double>(), cornerRest["y"].get<double>());
    Box w = world(syringe);
    double missAt = s.scriptTime();
    // One touch 20 units right of the syringe's screen box and one 20 units left of it, both at
    // half its height, so a hit area wider than the drawing would be caught on either side.
    s.tap({w.x + w.w + 20, w.y + w.h / 2}).tap({w.x - 20, w.y + w.h / 2}).wait(0.1);
    EXPECT_LT(firstTime(s.run(), "sfx_play", missAt, "file", "tap_sound.mp3"), 0)
        << "a press beside the syringe injected";
    double pressAt = s.scriptTime();
    press(s, "syringeInUse");
    // Read at 2.3 s and again at 2.5 s after the press, so the pencil has to be offered between
    // the two.
    s.wait(2.3);
    EXPECT_EQ(opacity(s, "pencilIcon"), 150) << "the pencil is offered before the syringe has left";
    EXPECT_EQ(s.node("syringeInUse")["image"], "Eye_surgery_Syring-4_Use.png");
    s.wait(0.2);
    EXPECT_EQ(opacity(s, "pencilIcon"), 255);
    Trace t = s.run();
    EXPECT_NEAR(firstTime(t, "sfx_play", pressAt, "file", "spa_glitter.mp3"), pressAt + 1.2, 2 * kFrame);
}

TEST(LipsSurgery, PencilLineFadesInNarrowAndInPlace) {
    Session s = lipsScene();
    lips::wipe(s);
    lips::restSyringe(s);
    lips::inject(s);
    const Json cornerRest = restAfterContactAt(s, "pencilIcon", "pencilInUse", {20, 20});
    lips::restPencil(s);
    Json pencil = s.node("pencilInUse");
    EXPECT_DOUBLE_EQ(pencil["x"].get<double>(), cornerRest["x"].get<double>()) << "the rest follows the contact";
    EXPECT_DOUBLE_EQ(pencil["y"].get<double>(), cornerRest["y"].get<double>());
    // The line's place before the press, kept so that the fade can be told from a move.
    const Json hidden = s.node("pencilLineSprite");
    press(s, "pencilInUse");
    s.wait(1.05);
    Json line = s.node("pencilLineSprite");
    EXPECT_EQ(line["opacity"], 255);
    // The line is drawn at 0.6 of its width from the start of its showing; a full-width line would
    // fail even with the right opacity.
    EXPECT_DOUBLE_EQ(line["sx"].get<double>(), 0.6);
    EXPECT_DOUBLE_EQ(line["x"].get<double>(), hidden["x"].get<double>()) << "the line moved as it faded in";
    EXPECT_DOUBLE_EQ(line["y"].get<double>(), hidden["y"].get<double>());
    // Reaches 2.55 s after the press, when the pencil is gone.
    s.wait(1.5);
    EXPECT_EQ(opacity(s, "towelIcon"), 255) << "the towel is offered when the pencil has left";
}

TEST(LipsSurgery, LampPressLocksInputUntilTheFadeIntoTheCloseUpEnds) {
    Session s = lipsScene();
    lips::wipe(s);
    lips::restSyringe(s);
    lips::inject(s);
    lips::restPencil(s);
    lips::mark(s);
    lips::layTowel(s);
    EXPECT_TRUE(s.node("faceTowelSprite")["visible"].get<bool>());
    EXPECT_EQ(opacity(s, "lampSprite"), 255) << "the lamp is offered after the towel";
    double pressAt = s.scriptTime();
    // Taken before the press, as the reference for how far the lamp comes down.
    const Box hanging = box(s.node("lampSprite"));
    press(s, "lampSprite");
    s.wait(1.05);
    Json lamp = s.node("lampSprite");
    EXPECT_EQ(lamp["image"], "Eye_surgery_Light-On.png");
    // Swung down beside the face: clear of the towel on the eyes, its arm
    // still reaching the right edge it hangs from.
    Box lit = box(lamp), towel = box(s.node("faceTowelSprite"));
    // The lit lamp's left edge has to be at or right of the towel's right edge, so the two do not
    // overlap in x at any height.
    EXPECT_GE(lit.x, towel.x + towel.w) << "the lit lamp lies on the towel over the eyes";
    EXPECT_GE(lit.x + lit.w, 768) << "the lamp's arm ends in mid-air, short of the edge";
    EXPECT_LT(lit.centre().y, hanging.centre().y) << "the lamp did not come down from its corner";
    // Touches and the back key during the lock reach nobody.
    press(s, "lampSprite");
    // Runs to 3.05 s after the first press, past the end of the fade at 2.5 s, so a back key that
    // got through would have had time to show its scene change.
    s.add("key back").wait(2.0);
    Trace t = s.run();

    const Json* zoom = t.first("scene", "to", lipsZoom::kScene);
    ASSERT_NE(zoom, nullptr) << "the lit lamp did not lead to the close-up";
    EXPECT_EQ((*zoom)["transition"], "fade");
    EXPECT_DOUBLE_EQ((*zoom)["duration"].get<double>(), 0.5);
    EXPECT_NEAR((*zoom)["t"].get<double>(), pressAt + 2.0, 2 * kFrame);
    EXPECT_FALSE(t.has("scene", "to", "Level_Screen")) << "the back key got through the lock";
    // Four pick-ups (tissue, syringe, pencil, towel) and three presses (syringe, pencil, lamp).
    // The second press on the lamp would be the eighth.
    EXPECT_EQ(t.count("sfx_play", "file", "tap_sound.mp3") , 7u) << "a press during the lock was delivered";
    auto input = inputChanges(t, pressAt);
    ASSERT_FALSE(input.empty());
    EXPECT_FALSE(input.front().second);
    EXPECT_NEAR(input.front().first, pressAt, kFrame);
    // Starts after the first switch, which is the lock itself, and passes over further switches
    // off. The first switch on decides, and it has to fall at 2.0 + 0.5 s after the press, when
    // the fade is over.
    for (size_t i = 1; i < input.size(); ++i)
        if (input[i].second) {
            EXPECT_NEAR(input[i].first, pressAt + 2.5, 2 * kFrame) << "input came back before the fade ended";
            break;
        }
    EXPECT_TRUE(t.inputEnabledAtEnd());
}
