// The game fills every screen shape: on a tall phone, a tablet and in
// landscape, every screen, the open settings panel and every transition show
// the game's own art on the whole surface (not one pixel of the black the
// surface is cleared to), the OpenGL ES 2 renderer draws the same frame as
// the software one, and on a tall screen the tool tray stands at the bottom
// edge. Each case prints its figures: the share of the surface that is game
// art and the tray's distance from the bottom edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "frame_diff.h"
#include "sim/sim_harness.h"

namespace {
using simtest::Point;
using simtest::Session;
using Play = std::function<void(Session&)>;


struct Shape {
    const char* name;
    int width, height;  // surface pixels
    double pixelsPerPoint;  // the device's pixel ratio, for the figures in CSS points
};
// The shapes in CSS points at the pixel ratios such devices have, so that
// the art is drawn at least one pixel a design point (below that both
// renderers are minifying, each its own way).
const Shape kShapes[] = {
    {"phone_360x800_at_3", 1080, 2400, 3}, {"phone_390x844_at_3", 1170, 2532, 3},
    {"phone_412x915_at_2", 824, 1830, 2},  {"tablet_820x1180_at_2", 1640, 2360, 2},
    {"landscape_1024x768", 1024, 768, 1},  {"design_frame_768x1024", 768, 1024, 1},
};

struct Moment {
    const char* name;
    const char* firstScene;
    Play play;
    bool hasTray;
};

Play settle(double seconds) {
    return [seconds](Session& s) { s.wait(seconds); };
}
// Waits, taps the named node at its centre as drawn, waits again.
Play tapNode(double before, const char* node, double after) {
    return [=](Session& s) {
        s.wait(before);
        s.tap(simtest::worldCentre(s.node(node))).wait(after);
    };
}

const Moment kMoments[] = {
    {"title", "", settle(2.5), false},
    {"title_settings_open", "", tapNode(2.5, "settingButton", 1.0), false},
    {"title_to_selection_radial", "", tapNode(2.5, "playButton", 0.4), false},
    {"selection", "Level_Screen", settle(1.5), false},
    {"selection_to_eye_radial", "Level_Screen", tapNode(1.5, "eyeSurgeryIcon", 1.6), false},
    {"selection_to_face_page_turn", "Level_Screen", tapNode(1.5, "faceSurgeryIcon", 1.4), false},
    {"selection_to_lips_move_in", "Level_Screen", tapNode(1.5, "lipsSurgeryIcon", 1.4), false},
    {"selection_to_title_fade", "Level_Screen", tapNode(1.5, "homeButton", 0.15), false},
    {"eye_surgery", "Eye_SurgeryView", settle(2.5), true},
    {"eye_close_up", "Eye_SurgeryView_ZOOM", settle(2.5), true},
    {"face_surgery", "Face_SurgeryView", settle(2.5), true},
    {"face_settings_open", "Face_SurgeryView", tapNode(2.5, "settingButton", 1.0), true},
    {"lips_surgery", "Lips_SurgeryView", settle(2.5), true},
    {"lips_close_up", "Lips_SurgeryView_ZOOM", settle(2.5), true},
};

struct Case {
    Shape shape;
    Moment moment;
};
// Named in test listings by shape and moment rather than by its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.shape.name << " " << c.moment.name; }

std::vector<Case> allCases() {
    std::vector<Case> out;
    for (const Shape& s : kShapes)
        for (const Moment& m : kMoments) out.push_back({s, m});
    return out;
}

// Pixels of exactly the colour the surface is cleared to: where no art was drawn.
long long barPixels(const gles2test::Picture& p) {
    long long n = 0;
    for (size_t i = 0; i + 3 < p.rgba.size(); i += 4)
        if (p.rgba[i] == 0 && p.rgba[i + 1] == 0 && p.rgba[i + 2] == 0) ++n;
    return n;
}

// Rows between the tray's shelf (deep indigo, a little left of the middle,
// clear of the icons) and the bottom edge; -1 if no shelf is found.
int trayGap(const gles2test::Picture& p) {
    const int x = p.width * 3 / 8;
    for (int y = p.height - 1; y >= p.height / 2; --y) {
        const uint8_t* c = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
        if (c[2] > c[0] + 40 && c[0] < 80 && c[1] < 80) return p.height - 1 - y;
    }
    return -1;
}

std::string pointsText(int gap, double pixelsPerPoint) {
    char text[64];
    std::snprintf(text, sizeof text, "%d px = %.1f pt", gap, gap / pixelsPerPoint);
    return text;
}

class ScreenShapes : public testing::TestWithParam<Case> {};

TEST_P(ScreenShapes, ShowOnlyGameArtAndTheRenderersAgree) {
    const Shape& shape = GetParam().shape;
    const Moment& moment = GetParam().moment;
    const std::string folder = KELMORA_FRAME_FOLDER "/shapes";
    std::filesystem::create_directories(folder);
    const std::string base = folder + "/" + shape.name + "-" + moment.name;
    const std::string softwareFile = base + "-software.png", glFile = base + "-gles2.png";
    std::filesystem::remove(softwareFile);
    std::filesystem::remove(glFile);

    simtest::RunOptions options{moment.firstScene};
    options.surfaceWidth = shape.width;
    options.surfaceHeight = shape.height;
    Session s(options);
    moment.play(s);
    simtest::Trace software = simtest::runSim(s.script() + "shot " + softwareFile + "\n", options);
    ASSERT_EQ(software.exitCode, 0) << "the software runner failed: " << software.errors;
    options.binary = KELMORA_SIM_GLES2_BINARY;
    simtest::Trace gl = simtest::runSim(s.script() + "shot " + glFile + "\n", options);
    ASSERT_EQ(gl.exitCode, 0) << "the GLES2 runner failed: " << gl.errors;

    gles2test::Picture a = gles2test::loadPng(softwareFile), b = gles2test::loadPng(glFile);
    ASSERT_EQ(a.width, shape.width) << "the software shot is not the surface's size: " << softwareFile;
    ASSERT_EQ(a.height, shape.height) << softwareFile;
    ASSERT_EQ(b.width, shape.width) << "the GLES2 shot is not the surface's size: " << glFile;
    ASSERT_EQ(b.height, shape.height) << glFile;

    const double total = static_cast<double>(a.width) * a.height;
    const long long bars = barPixels(a), glBars = barPixels(b);
    const int gap = moment.hasTray ? trayGap(a) : -1;
    // The renderers' squares are kBlock design points on a side, at any scale.
    const double pixelsPerDesignPoint = std::min(shape.width / 768.0, shape.height / 1024.0);
    const int block = std::max(gles2test::kBlock, static_cast<int>(std::lround(gles2test::kBlock * pixelsPerDesignPoint)));
    gles2test::FrameDiff d = gles2test::compare(a, b, block);
    std::printf("%-20s %-28s game art %7.3f%% (GLES2 %7.3f%%)  tray to bottom edge %s  mean |diff| %.2f  far %.2f%%  "
                "worst square %.1f\n",
                shape.name, moment.name, 100.0 * (1 - bars / total), 100.0 * (1 - glBars / total),
                gap < 0 ? "-" : pointsText(gap, shape.pixelsPerPoint).c_str(),
                d.meanAbs, d.farShare * 100, d.worstBlock);
    EXPECT_EQ(bars, 0) << moment.name << " on " << shape.name << ": " << bars << " pixels show no art (" << softwareFile
                       << ")";
    EXPECT_EQ(glBars, 0) << moment.name << " on " << shape.name << ": " << glBars << " GLES2 pixels show no art ("
                         << glFile << ")";
    EXPECT_LE(d.meanAbs, gles2test::kMaxMeanAbs) << moment.name << " on " << shape.name << ": the GLES2 frame differs ("
                                      << glFile << " against " << softwareFile << ")";
    EXPECT_LE(d.farShare, gles2test::kMaxFarShare) << moment.name << " on " << shape.name << ": " << glFile;
    EXPECT_LE(d.worstBlock, gles2test::kMaxWorstBlock) << moment.name << " on " << shape.name << ": " << glFile;
    if (moment.hasTray) {
        ASSERT_GE(gap, 0) << moment.name << " on " << shape.name << ": no tray found in " << softwareFile;
        // On a surface taller than the design frame (a phone, a tablet) the
        // shelf's lip ends 24 points above the bottom edge (plus rounding):
        // it closes its 148 points of clearance four points for each point
        // the surface shows below the frame. On the frame's own shape and in
        // landscape the frame fills the height and the tray is where it
        // always is, 172 points up.
        const double scale = std::min(shape.width / 768.0, shape.height / 1024.0);
        const double extraPoints = std::max(0.0, (shape.height / scale - 1024) / 2);
        const double expected = (172 - std::min(4 * extraPoints, 148.0)) * scale;
        EXPECT_NEAR(gap, expected, 4 * shape.pixelsPerPoint)
            << moment.name << " on " << shape.name << ": the tray's shelf ends " << gap << " px above the bottom edge";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryShape, ScreenShapes, testing::ValuesIn(allCases()), [](const auto& info) {
    return std::string(info.param.shape.name) + "_" + info.param.moment.name;
});

}  // namespace
