// The four scene transitions as users know them, checked on pixels: the old
// scene is red, the new one blue.
#include <gtest/gtest.h>

#include "engine/director.h"
#include "engine/layer.h"
#include "platform/render/transition_geometry.h"
#include "render_fixture.h"

using namespace sdltest;

namespace {

std::unique_ptr<kel::Scene> solidScene(kel::Color3 c) {
    auto scene = kel::Scene::create();
    scene->addChild(kel::LayerColor::create(c, 255, {768, 1024}));
    return scene;
}

// Output pixel as a share of the width and height (0,0 top-left).
struct Probe {
    float fx, fy;
    Rgb expected;
};

struct TransitionCase {
    const char* what;
    kel::Transition type;
    float progress;
    std::vector<Probe> probes;
};

class TransitionLook : public ::testing::TestWithParam<TransitionCase> {};

TEST_P(TransitionLook, ShowsBothScenesAsTheTransitionGoes) {
    const TransitionCase& c = GetParam();
    auto& director = kel::Director::instance();
    runOnly(solidScene({255, 0, 0}));
    director.replaceScene(solidScene({0, 0, 255}), c.type, 1.0f);
    director.tick(0);  // the change starts at the end of a frame
    director.tick(c.progress);
    ASSERT_TRUE(director.inTransition());
    ASSERT_NEAR(director.transition().progress, c.progress, 1e-4);
    SoftwareCanvas canvas(384, 512);
    canvas.drawFrame();
    for (const Probe& p : c.probes) {
        Rgb got = canvas.at(static_cast<int>(p.fx * 384), static_cast<int>(p.fy * 512));
        EXPECT_TRUE(near(got, p.expected, 12)) << c.what << " at " << c.progress << ": at (" << p.fx << ", " << p.fy
                                               << ") of the output expected " << p.expected << ", drawn " << got;
    }
    director.tick(1);
    EXPECT_FALSE(director.inTransition());
}

TEST(Fade, AtBlackDrawsNothingOfTheScenesUnderIt) {
    auto& director = kel::Director::instance();
    runOnly(solidScene({255, 0, 0}));
    director.replaceScene(solidScene({0, 0, 255}), kel::Transition::Fade, 1.0f);
    director.tick(0);
    SoftwareCanvas canvas(384, 512);
    for (bool black : {false, true}) {  // at a quarter (half dark), then in the middle (black)
        director.tick(0.25f);
        canvas.drawFrame();
        EXPECT_EQ(canvas.renderer().stats().quads, black ? 0 : 1)
            << "at " << director.transition().progress << " the frame drew " << canvas.renderer().stats().quads
            << " quads under the black";
        if (black) {
            EXPECT_TRUE(near(canvas.at(192, 256), kBlack, 0)) << "not black: " << canvas.at(192, 256);
        }
    }
    director.tick(1);
}

const Rgb kHalfRed{128, 0, 0}, kHalfBlue{0, 0, 128};
INSTANTIATE_TEST_SUITE_P(
    AllFour, TransitionLook,
    ::testing::Values(
        // Fade through black: the old scene darkens, then the new one brightens.
        TransitionCase{"fade", kel::Transition::Fade, 0.25f, {{0.5f, 0.5f, kHalfRed}}},
        TransitionCase{"fade", kel::Transition::Fade, 0.5f, {{0.5f, 0.5f, kBlack}, {0.1f, 0.9f, kBlack}}},
        TransitionCase{"fade", kel::Transition::Fade, 0.75f, {{0.5f, 0.5f, kHalfBlue}}},
        // Clockwise from twelve o'clock: a quarter in, only the top-right quarter is new.
        TransitionCase{"radial wipe", kel::Transition::RadialCW, 0.25f,
                       {{0.75f, 0.25f, kBlue}, {0.75f, 0.75f, kRed}, {0.25f, 0.75f, kRed}, {0.25f, 0.25f, kRed}}},
        TransitionCase{"radial wipe", kel::Transition::RadialCW, 0.5f,
                       {{0.75f, 0.25f, kBlue}, {0.75f, 0.75f, kBlue}, {0.25f, 0.75f, kRed}, {0.25f, 0.25f, kRed}}},
        TransitionCase{"radial wipe", kel::Transition::RadialCW, 0.9f,
                       {{0.75f, 0.25f, kBlue}, {0.25f, 0.75f, kBlue}, {0.45f, 0.05f, kRed}}},
        // The new scene slides in from the right over the old one (easing out).
        TransitionCase{"move in from the right", kel::Transition::MoveInR, 0.5f,
                       {{0.1f, 0.5f, kRed}, {0.2f, 0.5f, kRed}, {0.3f, 0.5f, kBlue}, {0.95f, 0.5f, kBlue}}},
        TransitionCase{"move in from the right", kel::Transition::MoveInR, 0.05f,
                       {{0.5f, 0.5f, kRed}, {0.99f, 0.5f, kBlue}}},
        // The old page curls away from the bottom-right corner, showing the new one beneath.
        TransitionCase{"page turn", kel::Transition::PageTurn, 0.1f,
                       {{0.99f, 0.99f, kBlue}, {0.05f, 0.05f, kRed}, {0.5f, 0.5f, kRed}}},
        TransitionCase{"page turn", kel::Transition::PageTurn, 0.5f,
                       {{0.95f, 0.5f, kBlue}, {0.02f, 0.02f, kRed}}},
        TransitionCase{"page turn", kel::Transition::PageTurn, 0.97f,
                       {{0.5f, 0.5f, kBlue}, {0.95f, 0.05f, kBlue}}}));

TEST(PageTurn, TheCurledBackOfThePageIsShadedDarkerThanItsFront) {
    // Half way, a point just behind the axis lies under the page's curled-over back.
    kel::render::PageCurl curl = kel::render::pageCurlAt(0.5f, 768, 1024);
    kel::Vec2 farPoint{760, 1000};
    kel::render::CurledPoint seen = kel::render::curlPoint(farPoint, curl);
    ASSERT_TRUE(seen.back);
    auto& director = kel::Director::instance();
    runOnly(solidScene({255, 0, 0}));
    director.replaceScene(solidScene({0, 0, 255}), kel::Transition::PageTurn, 1.0f);
    director.tick(0);
    director.tick(0.5f);
    SoftwareCanvas canvas;
    canvas.drawFrame();
    Rgb back = canvas.at(static_cast<int>(seen.pos.x), static_cast<int>(seen.pos.y));
    EXPECT_TRUE(back.r > 100 && back.r < 235 && back.b < 20) << "the page's back should be a darker red: " << back;
    director.tick(1);
}

}  // namespace
