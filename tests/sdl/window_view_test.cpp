// The desktop window keeps the design's 3:4 frame whole at any size: the
// scene's frame is drawn into the centred view rectangle, what the scene
// draws beyond the frame shows around it, and the screen's backdrop fills
// the rest of the window (only a scene with neither leaves black).
#include <gtest/gtest.h>

#include "engine/sprite.h"
#include "platform/sdl/sdl_frame_renderer.h"
#include "platform/view.h"
#include "render_fixture.h"

using namespace sdltest;

namespace {

struct Probe {
    int x, y;  // window pixel
    Rgb expected;
    const char* where;
};

struct WindowCase {
    const char* what;
    int width, height;
    std::vector<Probe> probes;
};

class WindowView : public ::testing::TestWithParam<WindowCase> {
public:
    // The whole design covered by one image: red top-left, green top-right,
    // blue bottom-left, yellow bottom-right.
    static void SetUpTestSuite() { addQuadrantImage("design_quadrants.png", 768, 1024); }
};

TEST_P(WindowView, TheSceneFillsTheViewAndTheBarsAreBlack) {
    const WindowCase& c = GetParam();
    kel::Layer* layer = nullptr;
    runOnly(sceneWithLayer(&layer));
    kel::Sprite* s = layer->addChild(kel::Sprite::create("design_quadrants.png"));
    s->setAnchorPoint({0, 0});
    s->setPosition({0, 0});
    SoftwareCanvas canvas(c.width, c.height);
    kel::sdl::SdlFrameRenderer frame(canvas.sdl());
    frame.drawFrame(kel::ViewLayout({c.width, c.height}, {768, 1024}));
    SDL_RenderPresent(canvas.sdl());
    for (const Probe& p : c.probes)
        EXPECT_TRUE(near(canvas.at(p.x, p.y), p.expected, 8))
            << c.what << ", " << p.where << " (" << p.x << ", " << p.y << "): expected " << p.expected << ", drawn "
            << canvas.at(p.x, p.y);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, WindowView,
    ::testing::Values(
        // The opening size: no bars, drawn straight to the window.
        WindowCase{"576 x 768", 576, 768, {{2, 2, kRed, "top left"}, {573, 765, kYellow, "bottom right"}}},
        // Wider: the view is 576 x 768 from x = 212 to 788.
        WindowCase{"1000 x 768",
                   1000,
                   768,
                   {{100, 384, kBlack, "left bar"},
                    {209, 10, kBlack, "left bar's edge"},
                    {215, 10, kRed, "view's top left"},
                    {785, 10, kGreen, "view's top right"},
                    {215, 760, kBlue, "view's bottom left"},
                    {785, 760, kYellow, "view's bottom right"},
                    {791, 10, kBlack, "right bar's edge"},
                    {950, 700, kBlack, "right bar"}}},
        // Taller: the view is 600 x 800 from y = 100 to 900.
        WindowCase{"600 x 1000",
                   600,
                   1000,
                   {{300, 50, kBlack, "top bar"},
                    {5, 104, kRed, "view's top left"},
                    {595, 895, kYellow, "view's bottom right"},
                    {300, 960, kBlack, "bottom bar"}}}),
    [](const auto& info) { return std::to_string(info.index); });

struct BackdropCase {
    const char* what;
    int width, height;
    std::vector<Probe> probes;
};

class WindowBackdrop : public ::testing::TestWithParam<BackdropCase> {
public:
    // Twice the frame's size each way, so it reaches past a tall phone and
    // landscape alike; the same quadrant colours.
    static void SetUpTestSuite() { addQuadrantImage("backdrop_quadrants.png", 1536, 2048); }
};

TEST_P(WindowBackdrop, FillsTheWindowAroundTheFrame) {
    const BackdropCase& c = GetParam();
    kel::Layer* layer = nullptr;
    runOnly(sceneWithLayer(&layer));
    layer->setBackdrop("backdrop_quadrants.png");
    layer->addChild(kel::LayerColor::create({255, 255, 255}, 255, {768, 1024}));
    SoftwareCanvas canvas(c.width, c.height);
    kel::sdl::SdlFrameRenderer frame(canvas.sdl());
    frame.drawFrame(kel::ViewLayout({c.width, c.height}, {768, 1024}));
    SDL_RenderPresent(canvas.sdl());
    for (const Probe& p : c.probes)
        EXPECT_TRUE(near(canvas.at(p.x, p.y), p.expected, 8))
            << c.what << ", " << p.where << " (" << p.x << ", " << p.y << "): expected " << p.expected << ", drawn "
            << canvas.at(p.x, p.y);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, WindowBackdrop,
    ::testing::Values(
        // The frame covers the window: the backdrop is not drawn at all.
        BackdropCase{"576 x 768", 576, 768, {{2, 2, kWhite, "top left"}, {573, 765, kWhite, "bottom right"}}},
        // Taller: the frame is 600 x 800 from y = 100 to 900; above and below
        // it the backdrop's top and bottom halves, centred on the frame.
        BackdropCase{"600 x 1000",
                     600,
                     1000,
                     {{150, 50, kRed, "above the frame, left"},
                      {450, 50, kGreen, "above the frame, right"},
                      {300, 500, kWhite, "the frame"},
                      {150, 960, kBlue, "below the frame, left"},
                      {450, 960, kYellow, "below the frame, right"}}},
        // Far wider than the backdrop reaches (7680 points): it is scaled up
        // evenly until it covers the window, so no black is left at the edges.
        BackdropCase{"3000 x 400",
                     3000,
                     400,
                     {{2, 20, kRed, "far left, top"},
                      {2997, 380, kYellow, "far right, bottom"},
                      {1500, 200, kWhite, "the frame"}}}),
    [](const auto& info) { return std::to_string(info.index); });

}  // namespace
