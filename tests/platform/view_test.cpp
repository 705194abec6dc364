// The view on a surface of any size: the design's 3:4 shape, centred, with
// bars, and the touch conversion through it.
#include <gtest/gtest.h>

#include "platform/view.h"

namespace {

struct ViewCase {
    const char* what;
    kel::PixelSize surface;
    kel::ViewRect view;
};

class ViewLayoutCases : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ViewLayoutCases, KeepsTheDesignShapeWithBarsAndConvertsThroughIt) {
    const ViewCase& c = GetParam();
    kel::ViewLayout layout(c.surface, {768, 1024});
    const kel::ViewRect& v = layout.view();
    EXPECT_NEAR(v.x, c.view.x, 1e-9) << c.what;
    EXPECT_NEAR(v.y, c.view.y, 1e-9) << c.what;
    EXPECT_NEAR(v.width, c.view.width, 1e-9) << c.what;
    EXPECT_NEAR(v.height, c.view.height, 1e-9) << c.what;
    if (v.width == 0) return;
    EXPECT_NEAR(v.width / v.height, 0.75, 1e-9) << c.what << ": the view is not 3:4";
    // The view's top-left pixel is the design's top-left corner, its
    // bottom-right the design's origin's opposite: y is flipped.
    kel::Vec2 topLeft = layout.toDesign({v.x, v.y});
    kel::Vec2 bottomRight = layout.toDesign({v.x + v.width, v.y + v.height});
    EXPECT_NEAR(topLeft.x, 0, 1e-3) << c.what;
    EXPECT_NEAR(topLeft.y, 1024, 1e-3) << c.what;
    EXPECT_NEAR(bottomRight.x, 768, 1e-3) << c.what;
    EXPECT_NEAR(bottomRight.y, 0, 1e-3) << c.what;
    // A point in a bar lies outside the design space, where nothing is hit.
    if (v.x > 0) EXPECT_LT(layout.toDesign({v.x / 2, v.y + 1}).x, 0) << c.what;
    if (v.y > 0) EXPECT_GT(layout.toDesign({v.x + 1, v.y / 2}).y, 1024) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Surfaces, ViewLayoutCases,
    ::testing::Values(ViewCase{"design size", {768, 1024}, {0, 0, 768, 1024}},
                      ViewCase{"the desktop window", {576, 768}, {0, 0, 576, 768}},
                      ViewCase{"wide: bars left and right", {1600, 900}, {462.5, 0, 675, 900}},
                      ViewCase{"tall phone: bars top and bottom", {1080, 2400}, {0, 480, 1080, 1440}},
                      ViewCase{"one pixel", {1, 1}, {0.125, 0, 0.75, 1}},
                      ViewCase{"no surface yet", {0, 0}, {0, 0, 0, 0}},
                      ViewCase{"minimised to a strip", {300, 0}, {0, 0, 0, 0}}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(ViewLayout, ADesignPointSentThroughTheSurfaceComesBackUnchanged) {
    // The runner speaks design points; its touches must reach the game
    // exactly as written, down to the last bit of the float.
    kel::ViewLayout layout({768, 1024}, {768, 1024});
    for (kel::Vec2 p : {kel::Vec2{603.1f, 321.7f}, kel::Vec2{0.1f, 1023.9f}, kel::Vec2{-5.5f, 2000.25f},
                        kel::Vec2{384.123456f, 512.654321f}}) {
        kel::Vec2 back = layout.toDesign(layout.toSurface(p));
        EXPECT_EQ(back.x, p.x);
        EXPECT_EQ(back.y, p.y);
    }
}

TEST(ViewLayout, WholePixelViewCoversTheBarsExactly) {
    // 750.75 x 1001 fits, centred from x = 124.625 to 875.375.
    kel::ViewLayout layout({1000, 1001}, {768, 1024});
    int x, y, w, h;
    layout.viewInPixels(x, y, w, h);
    EXPECT_EQ(x, 125);
    EXPECT_EQ(x + w, 875);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(h, 1001);
}

}  // namespace
