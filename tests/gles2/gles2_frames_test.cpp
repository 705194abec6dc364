// The OpenGL ES 2 renderer draws every screen, and every transition half way,
// as the software renderer's runner shots show them. Both runners play the
// same script with the same seed, so each pair of pictures is one frame.
//
// The measure, on red, green and blue (0..255): the mean absolute difference
// over the whole frame, the share of pixels with a channel off by more than
// kFarStep, and the mean absolute difference of the worst 32 x 32 square.
// The two renderers sample and round differently (the screens are stretched,
// and GL filters between texels where SDL's software renderer steps through
// them its own way), which moves outlines by a fraction of a pixel: every
// screen measures below 2.5 / 2.1% / 24. A wrong transition, transform or
// fade changes large areas and breaks the first two bounds; a burst of
// additive particles blended normally, or textures blended without
// premultiplying, only a few squares, which the third bound catches (they
// measure 38 to 45 there).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "frame_diff.h"
#include "sim/sim_harness.h"

namespace {
using simtest::Json;
using simtest::Point;
using simtest::Session;
using Play = std::function<void(Session&)>;


struct Screen {
    const char* name;
    const char* firstScene;  // empty: start-up's title
    Play play;  // what happens before the shot
    const char* transition;  // the transition the shot falls in, or null
    uint64_t seed = 1;
};

Play settle(double seconds) {
    return [seconds](Session& s) { s.wait(seconds); };
}
// Waits `before` seconds, taps the named node at its centre as drawn, then
// waits `after` seconds.
Play tapNode(double before, const char* node, double after) {
    return [=](Session& s) {
        s.wait(before);
        s.tap(simtest::worldCentre(s.node(node))).wait(after);
    };
}
// A surgery starts one second after its icon is tapped, with a one-second transition.
Play pickSurgery(const char* icon, double intoTransition) {
    return tapNode(1.5, icon, 1.0 + intoTransition);
}

const Screen kScreens[] = {
    {"title", "", settle(2.5), nullptr},
    {"title_to_selection_radial", "", tapNode(2.5, "playButton", 0.4), "radial_cw"},
    {"selection", "Level_Screen", settle(1.5), nullptr},
    // Seed 2 bursts with additive particles (the trace names the file).
    {"selection_burst", "Level_Screen", tapNode(1.5, "eyeSurgeryIcon", 0.3), nullptr, 2},
    {"selection_to_eye_radial", "Level_Screen", pickSurgery("eyeSurgeryIcon", 0.6), "radial_cw"},
    {"selection_to_face_page_turn_early", "Level_Screen", pickSurgery("faceSurgeryIcon", 0.3), "page_turn"},
    {"selection_to_face_page_turn_late", "Level_Screen", pickSurgery("faceSurgeryIcon", 0.7), "page_turn"},
    {"selection_to_lips_move_in", "Level_Screen", pickSurgery("lipsSurgeryIcon", 0.4), "move_in_r"},
    {"selection_to_title_fade_out", "Level_Screen", tapNode(1.5, "homeButton", 0.3), "fade"},
    {"selection_to_title_fade_in", "Level_Screen", tapNode(1.5, "homeButton", 0.7), "fade"},
    {"eye_surgery", "Eye_SurgeryView", settle(2.5), nullptr},
    {"eye_close_up", "Eye_SurgeryView_ZOOM", settle(2.5), nullptr},
    {"face_surgery", "Face_SurgeryView", settle(2.5), nullptr},
    {"lips_surgery", "Lips_SurgeryView", settle(2.5), nullptr},
    {"lips_close_up", "Lips_SurgeryView_ZOOM", settle(2.5), nullptr},
};

class Gles2Frames : public testing::TestWithParam<Screen> {};

// A dump first: its time says when the shot was taken.
std::string shotLine(const std::string& file) { return "dump\nshot " + file + "\n"; }

TEST_P(Gles2Frames, MatchTheSoftwareRenderersShot) {
    const Screen& screen = GetParam();
    // Pictures stay in the build folder for a look when a case fails.
    const std::string folder = KELMORA_FRAME_FOLDER;
    std::filesystem::create_directories(folder);
    const std::string softwareFile = folder + "/" + screen.name + "-software.png";
    const std::string glFile = folder + "/" + screen.name + "-gles2.png";
    std::filesystem::remove(softwareFile);
    std::filesystem::remove(glFile);

    simtest::RunOptions options{screen.firstScene};
    options.seed = screen.seed;
    Session s(options);
    screen.play(s);
    simtest::Trace software = simtest::runSim(s.script() + shotLine(softwareFile), options);
    ASSERT_EQ(software.exitCode, 0) << "the software runner failed: " << software.errors;
    options.binary = KELMORA_SIM_GLES2_BINARY;
    simtest::Trace gl = simtest::runSim(s.script() + shotLine(glFile), options);
    ASSERT_EQ(gl.exitCode, 0) << "the GLES2 runner failed: " << gl.errors;

    // The shot must show what the case is about.
    if (screen.transition) {
        auto scenes = software.of("scene");
        ASSERT_FALSE(scenes.empty());
        const Json& change = scenes.back();
        EXPECT_EQ(change["transition"], screen.transition) << "the script did not reach the transition";
        double shotAt = software.lastDump()->at("t").get<double>(), from = change["t"].get<double>();
        EXPECT_TRUE(shotAt > from && shotAt < from + change["duration"].get<double>())
            << "the shot at " << shotAt << " s is not inside the transition that starts at " << from << " s";
    }
    if (std::string(screen.name) == "selection_burst") {
        static const std::set<std::string> kAdditive = {"ExplodingRing.plist", "yanhua.plist", "Tool_Completion.plist"};
        auto bursts = software.of("particle");
        ASSERT_EQ(bursts.size(), 1u) << "the tap did not start a burst";
        EXPECT_TRUE(kAdditive.count(bursts[0]["file"])) << "the burst is not additive: " << bursts[0]["file"];
    }
    EXPECT_EQ(gl.events.size(), software.events.size()) << "the two runners did not play the same game";
    for (const Json& e : gl.of("log"))
        EXPECT_EQ(e["text"].get<std::string>().rfind("renderer:", 0), std::string::npos) << e["text"];

    gles2test::Picture a = gles2test::loadPng(softwareFile), b = gles2test::loadPng(glFile);
    ASSERT_EQ(a.width, 768) << "no software picture in " << softwareFile;
    ASSERT_EQ(b.width, 768) << "no GLES2 picture in " << glFile;
    gles2test::FrameDiff d = gles2test::compare(a, b);
    std::printf("%-36s mean |diff| %.3f   pixels off by >%d: %.3f%%   worst %dx%d square %.2f   worst pixel %d\n",
                screen.name, d.meanAbs, gles2test::kFarStep, d.farShare * 100, gles2test::kBlock, gles2test::kBlock,
                d.worstBlock, d.worst);
    EXPECT_LE(d.meanAbs, gles2test::kMaxMeanAbs) << screen.name << ": the GLES2 frame differs from the software one on average ("
                                      << glFile << " against " << softwareFile << ")";
    EXPECT_LE(d.farShare, gles2test::kMaxFarShare) << screen.name << ": too many pixels of the GLES2 frame are far off ("
                                        << glFile << " against " << softwareFile << ")";
    EXPECT_LE(d.worstBlock, gles2test::kMaxWorstBlock) << screen.name << ": one part of the GLES2 frame is far off ("
                                            << glFile << " against " << softwareFile << ")";
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, Gles2Frames, testing::ValuesIn(kScreens),
                         [](const testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

}  // namespace
