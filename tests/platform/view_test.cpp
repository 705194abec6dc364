// The view on a surface of any size: the design frame fitted whole and
// centred, the design space beyond it shown around it, the safe area for
// edge controls, and the touch conversion through it.
#include <gtest/gtest.h>

#include "platform/view.h"

namespace {

struct ViewCase {
    const char* what;
    kel::PixelSize surface;
    kel::ViewRect view;
};

class ViewLayoutCases : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ViewLayoutCases, FitsTheFrameWholeAndConvertsThroughIt) {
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
    // A point beside the frame lies beyond the design frame, where the
    // surround is drawn (and a control moved there is hit).
    if (v.x > 0) {
        EXPECT_LT(layout.toDesign({v.x / 2, v.y + 1}).x, 0) << c.what;
    }
    if (v.y > 0) {
        EXPECT_GT(layout.toDesign({v.x + 1, v.y / 2}).y, 1024) << c.what;
    }
    // The visible area is the whole surface in design points: its corners
    // are the surface's corners, and it holds the frame.
    kel::Rect visible = layout.visibleArea();
    kel::Vec2 surfaceTopLeft = layout.toDesign({0, 0});
    kel::Vec2 surfaceBottomRight = layout.toDesign({double(c.surface.width), double(c.surface.height)});
    EXPECT_NEAR(visible.minX(), surfaceTopLeft.x, 1e-3) << c.what;
    EXPECT_NEAR(visible.maxY(), surfaceTopLeft.y, 1e-3) << c.what;
    EXPECT_NEAR(visible.maxX(), surfaceBottomRight.x, 1e-3) << c.what;
    EXPECT_NEAR(visible.minY(), surfaceBottomRight.y, 1e-3) << c.what;
    EXPECT_LE(visible.minX(), 1e-3) << c.what;
    EXPECT_GE(visible.maxX(), 768 - 1e-3) << c.what;
    EXPECT_LE(visible.minY(), 1e-3) << c.what;
    EXPECT_GE(visible.maxY(), 1024 - 1e-3) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Surfaces, ViewLayoutCases,
    ::testing::Values(ViewCase{"design size", {768, 1024}, {0, 0, 768, 1024}},
                      ViewCase{"the desktop window", {576, 768}, {0, 0, 576, 768}},
                      ViewCase{"wide: the surround left and right", {1600, 900}, {462.5, 0, 675, 900}},
                      ViewCase{"tall phone: the surround above and below", {1080, 2400}, {0, 480, 1080, 1440}},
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

struct AreaCase {
    const char* what;
    kel::PixelSize surface;
    kel::PixelInsets insets;
    kel::Rect visible, safe;  // design points
    bool beyond;
};

class VisibleAreaCases : public ::testing::TestWithParam<AreaCase> {};

TEST_P(VisibleAreaCases, ShowTheSpaceAroundTheFrameAndKeepEdgeControlsInTheSafeArea) {
    const AreaCase& c = GetParam();
    kel::ViewLayout layout(c.surface, {768, 1024}, c.insets);
    auto expectRect = [&](const char* which, kel::Rect got, kel::Rect want) {
        EXPECT_NEAR(got.minX(), want.minX(), 1e-2) << c.what << ", " << which << " left";
        EXPECT_NEAR(got.minY(), want.minY(), 1e-2) << c.what << ", " << which << " bottom";
        EXPECT_NEAR(got.maxX(), want.maxX(), 1e-2) << c.what << ", " << which << " right";
        EXPECT_NEAR(got.maxY(), want.maxY(), 1e-2) << c.what << ", " << which << " top";
    };
    expectRect("visible area", layout.visibleArea(), c.visible);
    expectRect("safe area", layout.safeArea(), c.safe);
    EXPECT_EQ(layout.showsBeyondFrame(), c.beyond) << c.what;
}

const kel::Rect kFrame{{0, 0}, {768, 1024}};
// 390 x 844 points at 3 pixels a point: 1170 / 768 pixels a design point.
constexpr float kPhoneScale = 1170.0f / 768;
constexpr float kPhoneTall = 2532 / kPhoneScale, kPhoneBelow = -(kPhoneTall - 1024) / 2;
INSTANTIATE_TEST_SUITE_P(
    Surfaces, VisibleAreaCases,
    ::testing::Values(
        AreaCase{"design size: exactly the frame", {768, 1024}, {}, kFrame, kFrame, false},
        AreaCase{"3:4 at any scale", {1536, 2048}, {}, kFrame, kFrame, false},
        // 1662 points tall: 319 above and below the frame.
        AreaCase{"tall phone", {1170, 2532}, {}, {{0, kPhoneBelow}, {768, kPhoneTall}}, {{0, kPhoneBelow}, {768, kPhoneTall}}, true},
        // The notch (47 points) and the home indicator (34 points) at 3 pixels a point.
        AreaCase{"tall phone with its notch and home indicator",
                 {1170, 2532},
                 {141, 0, 102, 0},
                 {{0, kPhoneBelow}, {768, kPhoneTall}},
                 {{0, kPhoneBelow + 102 / kPhoneScale}, {768, kPhoneTall - (141 + 102) / kPhoneScale}},
                 true},
        // 1024 x 768: the frame is 576 x 768 at 0.75 pixels a point, 224 pixels in.
        AreaCase{"landscape", {1024, 768}, {}, {{-896.0f / 3, 0}, {4096.0f / 3, 1024}}, {{-896.0f / 3, 0}, {4096.0f / 3, 1024}}, true},
        AreaCase{"insets larger than the surface leave a sliver, never a negative size",
                 {768, 1024},
                 {800, 0, 800, 0},
                 kFrame,
                 {{0, 224}, {768, 0}},  // at the top inset's edge, 800 pixels down
                 false},
        AreaCase{"no surface: the frame", {0, 0}, {}, kFrame, kFrame, false}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(ViewLayout, WholePixelFrameSnapsToTheNearestPixels) {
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
