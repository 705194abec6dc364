// The face surgery, played through the runner.
#include <gtest/gtest.h>

#include "sim/surgery_steps.h"

using namespace simtest;

TEST(FaceSurgery, StartsWithOnlyTheSyringeOfferedAndTheSecondPageOffScreen) {
    Session s("Face_SurgeryView");
    s.wait(2.2);
    Trace t = s.look();
    EXPECT_EQ(t.get("syringeIcon")["opacity"], 255);
    for (const char* icon : {"laserIcon", "creamIcon", "pimpleRemoverIcon", "budsIcon"})
        EXPECT_EQ(t.get(icon)["opacity"], 150) << icon;
    for (const char* icon : {"syringeIcon", "laserIcon", "creamIcon"}) {
        double x = worldCentre(t.get(icon)).x;
        EXPECT_TRUE(x > 0 && x < 768) << icon << " should be on the first page, at x " << x;
    }
    // world[0] is the left edge, so a value above 768 means the whole icon lies right of the
    // screen, which a check of its centre would not prove.
    for (const char* icon : {"pimpleRemoverIcon", "budsIcon"})
        EXPECT_GT(t.get(icon)["world"][0].get<double>(), 768) << icon << " is on the second page";
    EXPECT_NEAR(t.get("hintSprite")["x"].get<double>(), t.get("targetMarker")["x"].get<double>(), 1e-3)
        << "the pointer marks where the syringe goes";
    EXPECT_GT(t.get("hintSprite")["actions"].get<int>(), 0) << "the pointer spins and pulses";
}

TEST(FaceSurgery, FullPlaythroughFromLaunch) {
    // With no scene named, the run starts at the title screen, so this test also covers the way in
    // through both menus.
    Session s;
    s.wait(2.5);
    s.tap(boxCentre(s.node("playButton"))).wait(2.2);       // title -> selection (radial wipe 1 s)
    s.tap(selectionTouch(s, "faceSurgeryIcon")).wait(1 + 1 + 2.2);  // burst, 1 s, page turn 1 s, panel slide
    face::play(s);
    Trace end = s.look();
    // Stops here if the simulator itself failed; the node checks below would then be reading an
    // incomplete trace.
    ASSERT_EQ(end.exitCode, 0) << end.errors;
    EXPECT_EQ(end.scenes(), (std::vector<std::string>{"Main_Screen", "Level_Screen", "Face_SurgeryView"}));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(end.get("laserSpots[" + std::to_string(i) + "]")["opacity"], 0) << "spot " << i;
        EXPECT_EQ(end.get("pimples[" + std::to_string(i) + "]")["opacity"], 0) << "pimple " << i;
    }
    // The injury is removed by shrinking it, so its horizontal scale ends at 0, while the spots
    // and pimples above end at opacity 0.
    EXPECT_NEAR(end.get("leftInjurySprite")["sx"].get<double>(), 0, 1e-6);
    for (const char* icon : {"syringeIcon", "laserIcon", "creamIcon", "pimpleRemoverIcon", "budsIcon"})
        EXPECT_NE(end.get(icon)["opacity"], 255) << icon << ": nothing is offered after the last step";
    // The panel's fifth button comes to rest at 100 + 4 * 140 = 660.
    EXPECT_NEAR(end.get("buttonMenus[5]")["x"].get<double>(), 100 + 4 * 140, 1e-3) << "the settings panel opened";
    // Five bursts of praise: one per step.
    EXPECT_EQ(end.count("sfx_play", "file", "spa_glitter.mp3"), 1u + 5u) << "the selection burst and five steps";
    // Four tools treat three places each, which makes 12 contacts. If the run's first particle is
    // already a Tool_Completion, it belongs to the way in and is taken off the count.
    EXPECT_EQ(end.count("particle", "file", "Tool_Completion.plist") - (end.of("particle")[0]["file"] == "Tool_Completion.plist" ? 1 : 0),
              12u) << "a spot particle for each of the twelve contacts";

    // Home from the open panel leads back to the selection screen.
    s.tap(worldCentre(s.node("homeButton"))).wait(1);
    Trace home = s.run();
    EXPECT_EQ(home.scenes().back(), "Level_Screen");
}

// The contact, the further move and the release follow one another without a wait, so the last two
// fall inside the pause that the contact starts. Both must be ignored: the syringe stays where it
// parked and the pointer stays visible.
TEST(FaceSurgery, ParkedSyringeWaitsForItsPressAndTheReleaseInsideThePauseIsDropped) {
    Session s("Face_SurgeryView");
    s.wait(2.2);
    pickUp(s, "syringeIcon");
    Point onTarget = fingerOnto(s, "targetMarker");
    s.move(onTarget);
    s.move({onTarget.x + 200, onTarget.y}).up({onTarget.x + 200, onTarget.y});  // inside the 1.2 s pause
    s.wait(1.3);
    Trace t = s.look();
    // Parked where a contact with no move after it parks it: the move inside the pause did not take it along.
    Session still(face::kScene);
    // The control run makes the same contact and does not lift the finger. It gives the parking
    // place for an undisturbed contact, so the test does not depend on fixed coordinates.
    bringOnto(still.wait(2.2), "syringeIcon", "targetMarker", Lift::Never);
    const Json parked = still.wait(1.3).node("syringeInUse");
    EXPECT_NEAR(t.get("syringeInUse")["x"].get<double>(), parked["x"].get<double>(), 1e-3);
    EXPECT_NEAR(t.get("syringeInUse")["y"].get<double>(), parked["y"].get<double>(), 1e-3);
    EXPECT_TRUE(t.get("hintSprite")["visible"].get<bool>()) << "the dropped release did not hide the pointer";
    EXPECT_TRUE(box(t.get("syringeInUse")).contains(boxCentre(t.get("hintSprite")))) << "the pointer is off the syringe";

    // A later touch and release away from it hides the pointer but leaves the syringe parked.
    s.tap({700, 600}).wait(0.1);
    Trace later = s.look();
    EXPECT_FALSE(later.get("hintSprite")["visible"].get<bool>());
    EXPECT_NEAR(later.get("syringeInUse")["x"].get<double>(), parked["x"].get<double>(), 1e-3);
}

TEST(FaceSurgery, PressingTheParkedSyringeInjectsAndOffersTheLaserAfter2_4s) {
    Session s("Face_SurgeryView");
    s.wait(2.2);
    pickUp(s, "syringeIcon");
    s.move(fingerOnto(s, "targetMarker")).wait(1.3);
    s.tap(worldCentre(s.node("syringeInUse")));
    // The copy branches off at the press and looks at 2.3 s, while the original goes on to 2.5 s.
    // The laser dimmed in the one and offered in the other puts the offer between those two times.
    Session at2_3 = s;
    at2_3.wait(2.3);
    EXPECT_EQ(at2_3.look().get("laserIcon")["opacity"], 150);
    s.wait(2.5);
    Trace t = s.look();
    EXPECT_EQ(t.get("laserIcon")["opacity"], 255);
    EXPECT_EQ(t.get("syringeIcon")["opacity"], 150) << "the release did not bring the syringe icon back";
    EXPECT_EQ(t.get("syringeInUse")["image"], "Eye_surgery_Syring-4_Use.png");
    EXPECT_NEAR(t.get("rightInjurySprite")["sx"].get<double>(), 0, 1e-6);
    // The press time is the sum of the waits, 3.5 s, which puts the burst at 4.7 s. This holds
    // because the touches add next to no time; a wait added above has to be added here too.
    double pressT = 2.2 + 1.3;
    auto glitter = t.of("sfx_play", pressT);
    auto it = std::find_if(glitter.begin(), glitter.end(), [](auto& e) { return e["file"] == "spa_glitter.mp3"; });
    ASSERT_NE(it, glitter.end());
    EXPECT_NEAR((*it)["t"].get<double>() - pressT, 1.2, 0.02) << "the burst comes 1.2 s after the press";
}

TEST(FaceSurgery, ReleasingTheLaserMidStepKeepsProgressAndReOffersIt) {
    Session s = face::afterSyringe();
    Trace before = s.look();
    treatSpots(s, "laserIcon", "laserSpots", 1);
    // Lifts the finger in the screen's corner, away from the spots. The 0.2 s lets the release
    // take effect before the state is read.
    s.up({10, 10}).wait(0.2);
    Trace t = s.look();
    // A spot's progress shows in its opacity: 255 is untouched and 254 is lasered. The single step
    // down must survive the release, since it is what tells a treated spot from an untreated one
    // when the laser is picked up again.
    EXPECT_EQ(t.get("laserSpots[1]")["opacity"], 254);
    EXPECT_EQ(t.get("laserSpots[1]")["image"], "Face_View_Tube_Spot-for-Remove.png");
    EXPECT_EQ(t.get("laserSpots[2]")["opacity"], 255);
    EXPECT_EQ(t.get("laserIcon")["opacity"], 255);
    EXPECT_TRUE(t.get("laserIcon")["visible"].get<bool>());
    auto loops = t.of("sfx_play");
    auto laser = std::find_if(loops.begin(), loops.end(), [](auto& e) { return e["file"] == "laser gun.mp3"; });
    ASSERT_NE(laser, loops.end());
    EXPECT_EQ((*laser)["loop"], true);
    // Matching the id ties the stop to this very loop; a stop of some other sound would not
    // satisfy it.
    EXPECT_TRUE(t.has("sfx_stop", "id", (*laser)["id"])) << "the release stops the looping laser";

    // Picking it again shows markers only over the spots still untreated.
    pickUp(s, "laserIcon").wait(0.1);
    Trace again = s.look();
    EXPECT_FALSE(again.get("spotHints[1]")["visible"].get<bool>());
    EXPECT_TRUE(again.get("spotHints[2]")["visible"].get<bool>());
    EXPECT_TRUE(again.get("spotHints[3]")["visible"].get<bool>());
}

TEST(FaceSurgery, CreamActsOnlyOnLaseredSpotsAndCountsAFadingSpotAsDone) {
    Session s = face::afterSyringe();
    // Laser spot 1 only, then put the laser back.
    treatSpots(s, "laserIcon", "laserSpots", 1);
    s.up({10, 10});
    s.wait(0.2);
    Trace t = s.look();
    // One lasered spot out of three is not enough: the cream stays dimmed until the laser has
    // treated them all.
    EXPECT_EQ(t.get("creamIcon")["opacity"], 150) << "the cream is not offered before the laser step is done";
    // Finish the laser, then the cream on all three.
    face::treatAll(s, "laserIcon", "laserSpots");
    // The state is read soon after the third contact, while that spot is still fading. A creamed
    // spot counts as done from opacity 253, so the next tool is offered without waiting for the
    // fade to reach 0.
    treatSpots(s, "creamIcon", "laserSpots", 3);
    Trace done = s.look();
    EXPECT_EQ(done.get("pimpleRemoverIcon")["opacity"], 255) << "completion at 253, before the fade has finished";
    EXPECT_EQ(done.get("laserSpots[3]")["image"], "Face_View_Tube_Applie.png");
}

TEST(FaceSurgery, SecondPageSlidesIn1sAfterTheCreamCompletes) {
    Session s = face::afterSyringe();
    // The second page's first icon takes the place the first page's first icon had.
    const double firstSlot = worldCentre(s.node("syringeIcon")).x;
    face::treatAll(s, "laserIcon", "laserSpots");
    treatSpots(s, "creamIcon", "laserSpots", 3);  // completes with the third spot
    // The copy looks 0.9 s after the cream's completion, just before the slide is due to begin.
    // The original is not moved on by this and looks at 2.1 s, when a slide starting at 1 s has
    // ended.
    Session at0_9 = s;
    at0_9.wait(0.9);
    double before = worldCentre(at0_9.node("pimpleRemoverIcon")).x;
    EXPECT_GT(before, 768) << "still off screen 0.9 s after";
    s.wait(2.1);
    double after = worldCentre(s.node("pimpleRemoverIcon")).x;
    EXPECT_NEAR(after, firstSlot, 1) << "not in the first slot once the slide ends";
}

TEST(FaceSurgery, TapOnAnIconWithoutMovingLeavesTheToolOffScreenAndReOffersIt) {
    Session s("Face_SurgeryView");
    s.wait(2.2);
    Point icon = iconTouch(s, "syringeIcon");
    s.down(icon);
    Trace held = s.look();
    // A touch with no move leaves the held syringe where the pick-up placed it, with its left edge
    // past the 768-point width. It therefore cannot reach the target, and the release below just
    // parks it and offers the icon again.
    EXPECT_GT(held.get("syringeInUse")["world"][0].get<double>(), 768) << "placed at the panel point, off screen";
    s.up(icon).wait(0.1);
    Trace t = s.look();
    EXPECT_EQ(t.get("syringeIcon")["opacity"], 255);
    EXPECT_GT(t.get("syringeIcon")["actions"].get<int>(), 0) << "pulsing again";
    EXPECT_NEAR(t.get("syringeInUse")["x"].get<double>(), 12000, 1e-3);
}

TEST(FaceSurgery, DimmedIconPicksNothingUp) {
    Session s("Face_SurgeryView");
    s.wait(2.2);
    // Picking the laser up would start its loop and hide its icon, so the two checks below would
    // each expose a dimmed icon that reacts. The move shows that a drag does not wake it either.
    pickUp(s, "laserIcon").move({300, 600}).wait(0.1);
    Trace t = s.look();
    EXPECT_FALSE(t.has("sfx_play", "file", "laser gun.mp3"));
    EXPECT_TRUE(t.get("laserIcon")["visible"].get<bool>());
}

TEST(FaceSurgery, BackKeyIsIgnoredInTheFirstSecondAndDuringAPause) {
    Trace early = runSim("wait 0.5\nkey back\nwait 1\n", {"Face_SurgeryView"});
    EXPECT_EQ(early.scenes(), (std::vector<std::string>{"Face_SurgeryView"}));

    // The second refusal: the key comes straight after the contact, inside its pause, although the
    // scene is well past its first second.
    Session paused("Face_SurgeryView");
    paused.wait(2.2);
    pickUp(paused, "syringeIcon");
    paused.move(fingerOnto(paused, "targetMarker"));
    paused.add("key back").wait(0.5);
    EXPECT_EQ(paused.run().scenes(), (std::vector<std::string>{"Face_SurgeryView"}));

    // The same script with the key at 1.5 s does leave the scene, which shows that the refusals
    // above are a matter of timing and not of a key that has no effect.
    Trace later = runSim("wait 1.5\nkey back\nwait 1\n", {"Face_SurgeryView"});
    EXPECT_TRUE(later.has("log", "text", "You pressed back button"));
    auto scenes = later.of("scene");
    // The scene events include the start, at index 0, so two events mean a single change, found at
    // index 1.
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1]["to"], "Level_Screen");
    EXPECT_EQ(scenes[1]["transition"], "fade");
    EXPECT_DOUBLE_EQ(scenes[1]["duration"].get<double>(), 0.3);
}

TEST(FaceSurgery, OneMovementTreatsAtMostTheLowerNumberedSpot) {
    // The shipped probe is too small to touch two spots at once; a pack whose
    // probe art is 240 points square lets one movement reach spots 2 and 3.
    PackCopy pack("face-big-probe");
    // The replacement has to be in the copied pack before the session is created from its folder.
    // The assert on the probe's width below confirms that the game is using it.
    pack.link("CloseNormal.png", std::string(KELMORA_TEST_FIXTURES) + "/probe_240x240.png");
    Session s = face::afterSyringe(pack.dir());
    Trace layout = s.look();
    auto box = [&](const std::string& n) { return layout.get(n)["box"]; };
    Json probe = box("toolProbe"), A = box("laserSpots[2]"), B = box("laserSpots[3]");
    double pw = probe[2].get<double>(), ph = probe[3].get<double>();
    ASSERT_DOUBLE_EQ(pw, 240) << "the fixture's probe art is in use";
    // The probe's lower-left corner range in which its box meets both spots.
    double x0 = std::max(A[0].get<double>(), B[0].get<double>()) - pw;
    // The probe meets both spots while its left edge lies between x0 and x1. For example, with
    // spots at 100 to 140 and 200 to 240, x0 is 200 - 240 = -40 and x1 is 140. The middle, 50,
    // gives a probe from 50 to 290 that covers both.
    double x1 = std::min(A[0].get<double>() + A[2].get<double>(), B[0].get<double>() + B[2].get<double>());
    double y0 = std::max(A[1].get<double>(), B[1].get<double>()) - ph;
    double y1 = std::min(A[1].get<double>() + A[3].get<double>(), B[1].get<double>() + B[3].get<double>());
    // An empty range would mean that no position reaches both spots, and the test would then prove
    // nothing.
    ASSERT_LE(x0, x1);
    ASSERT_LE(y0, y1);
    Point probeCorner{(x0 + x1) / 2, (y0 + y1) / 2};
    pickUp(s, "laserIcon");
    Point laser = simtest::heldProbeOffset(s);
    // Goes from the probe's corner to its centre by adding half its size, then takes off the held
    // probe's offset to get the finger. A corner at 50, a width of 240 and an offset of 30 give 50
    // + 120 - 30 = 140.
    Point touch{probeCorner.x + pw / 2 - laser.x, probeCorner.y + ph / 2 - laser.y};
    s.move(touch);
    Trace t = s.look();
    EXPECT_EQ(t.get("laserSpots[2]")["opacity"], 254) << "the lower-numbered spot is treated";
    EXPECT_EQ(t.get("laserSpots[3]")["opacity"], 255) << "the same movement also treated the higher-numbered spot";
    EXPECT_EQ(t.count("sfx_play", "file", "pimple_Touch.mp3"), 1u) << "one treatment, one sound";
    // Repeats the same point on purpose. Spot 2 no longer has opacity 255, so this movement passes
    // it over and treats spot 3.
    s.move(touch);
    EXPECT_EQ(s.look().get("laserSpots[3]")["opacity"], 254) << "the next movement treats the other spot";
}

TEST(FaceSurgery, LeavingWhileHoldingTheLaserStopsItsLoop) {
    // The back key while the finger still holds the laser: the release is
    // dropped by the fade, so the scene itself must stop the loop as it goes.
    Session s = face::afterSyringe();
    // The key comes with the finger still down, and the lift follows 0.5 s later, when the exit is
    // under way. The stop therefore cannot depend on the usual release.
    pickUp(s, "laserIcon").move({300, 600}).add("key back").wait(0.5).up({300, 600}).wait(0.5);
    Trace t = s.run();
    const Json* laser = t.first("sfx_play", "file", "laser gun.mp3");
    ASSERT_NE(laser, nullptr);
    EXPECT_TRUE(t.has("sfx_stop", "id", (*laser)["id"]));
    EXPECT_EQ(t.scenes().back(), "Level_Screen");
}

// A second down on the laser icon (hidden, but still offered: a second
// finger or a lost release) picks the laser up again. Its new loop must
// replace the first, which nothing could stop otherwise.
TEST(FaceSurgery, SecondDownOnTheLaserReplacesItsLoopAndLeavingStopsIt) {
    Session s = face::afterSyringe();
    Point icon = iconTouch(s, "laserIcon");
    s.down(icon).wait(0.2).down(icon).wait(0.2);
    s.add("key back").wait(0.5);
    Trace t = s.run();
    auto lasers = t.of("sfx_play");
    // Leaves just the laser's plays, in order of time, so that index 1 below is the second
    // pick-up.
    std::erase_if(lasers, [](const Json& e) { return e["file"] != "laser gun.mp3"; });
    ASSERT_EQ(lasers.size(), 2u) << "both downs pick the laser up";
    double secondDown = lasers[1]["t"].get<double>();
    // Asks which loops are running at the moment of the second down. Exactly one, carrying the
    // second play's id, means the first was stopped as the new one started.
    auto playing = t.loopsPlayingAt(secondDown);
    ASSERT_EQ(playing.size(), 1u) << "the first laser loop plays on beside the second";
    EXPECT_EQ(playing[0]["id"], lasers[1]["id"]);
    const Json* leave = t.first("scene", "to", "Level_Screen");
    ASSERT_NE(leave, nullptr);
    // Checks the start of the exit transition and not its end, so the loop may not run on under
    // the fade.
    EXPECT_TRUE(t.loopsPlayingAt((*leave)["t"].get<double>()).empty())
        << "a loop plays on after the exit transition began";
}

