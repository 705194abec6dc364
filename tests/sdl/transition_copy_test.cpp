// On a surface our own blits write, the wipe and the page turn keep the
// leaving scene as a copy of the output and draw it back themselves. Their
// frames must show what SDL's own drawing through a render-target texture
// shows, within the tolerance the GL renderer's frames are held to, and the
// leaving scene must be drawn on the fast paths a normal frame takes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "../gles2/frame_diff.h"
#include "surface_picture.h"
#include "engine/director.h"
#include "engine/sprite.h"
#include "platform/sdl_render/scene_snapshot.h"
#include "render_fixture.h"

using namespace sdltest;

namespace {

constexpr int kW = 288, kH = 384;

// A scene of turned and scaled pictures over a colour, so that a shifted,
// flipped, unshaded or missing piece of either scene shows.
std::unique_ptr<kel::Scene> pictureScene(kel::Color3 ground, float turn) {
    addQuadrantImage("transition_copy_quadrants.png", 64, 48);
    auto scene = kel::Scene::create();
    scene->addChild(kel::LayerColor::create(ground, 255, {768, 1024}));
    for (int i = 0; i < 6; ++i) {
        kel::Sprite* s = scene->addChild(kel::Sprite::create("transition_copy_quadrants.png"));
        s->setPosition(130 + 250 * (i % 3), 200 + 330 * (i / 3));
        s->setScale(2.5f + 0.5f * static_cast<float>(i % 2));
        s->setRotation(turn * static_cast<float>(i + 1));
    }
    return scene;
}

// A canvas like the runner's shots; `direct` hands the surface to the scene
// renderer (its own blits and copies), otherwise SDL draws everything.
struct Canvas {
    explicit Canvas(bool direct) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        renderer = std::make_unique<kel::sdl::SceneRenderer>(sdl, direct ? surface : nullptr);
    }
    ~Canvas() {
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    gles2test::Picture draw() {
        renderer->drawFrame();
        SDL_RenderPresent(sdl);
        return sdltest::pictureOf(surface);
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<kel::sdl::SceneRenderer> renderer;
};

struct CopyCase {
    const char* what;
    kel::Transition type;
    float progress;
};

class TransitionCopy : public ::testing::TestWithParam<CopyCase> {};

TEST_P(TransitionCopy, ShowsWhatSdlsRenderTargetShows) {
    const CopyCase& c = GetParam();
    auto& director = kel::Director::instance();
    runOnly(pictureScene({200, 60, 40}, 17));
    director.replaceScene(pictureScene({40, 90, 200}, 0), c.type, 1.0f);
    director.tick(0);  // the change starts at the end of a frame
    director.tick(c.progress);
    ASSERT_TRUE(director.inTransition());
    Canvas viaSdl(false), direct(true);
    const gles2test::Picture want = viaSdl.draw();
    const gles2test::Picture got = direct.draw();
    // Only the leaving scene has turned pictures: our blits drew them, so it
    // was drawn straight into the output and not into a render target.
    EXPECT_GE(direct.renderer->stats().directQuads, 6) << c.what;
    const gles2test::FrameDiff d = gles2test::compare(want, got);
    EXPECT_LE(d.meanAbs, gles2test::kMaxMeanAbs) << c.what << " at " << c.progress;
    EXPECT_LE(d.farShare, gles2test::kMaxFarShare) << c.what << " at " << c.progress;
    EXPECT_LE(d.worstBlock, gles2test::kMaxWorstBlock) << c.what << " at " << c.progress;
    director.tick(1);
    EXPECT_FALSE(director.inTransition());
}

INSTANTIATE_TEST_SUITE_P(WipeAndPageTurn, TransitionCopy,
                         ::testing::Values(CopyCase{"radial wipe", kel::Transition::RadialCW, 0.1f},
                                           CopyCase{"radial wipe", kel::Transition::RadialCW, 0.45f},
                                           CopyCase{"radial wipe", kel::Transition::RadialCW, 0.9f},
                                           CopyCase{"page turn", kel::Transition::PageTurn, 0.05f},
                                           CopyCase{"page turn", kel::Transition::PageTurn, 0.3f},
                                           CopyCase{"page turn", kel::Transition::PageTurn, 0.6f},
                                           CopyCase{"page turn", kel::Transition::PageTurn, 0.95f}),
                         [](const auto& info) {
                             std::string n = std::string(info.param.what) + "_" +
                                             std::to_string(static_cast<int>(info.param.progress * 100));
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

SDL_Surface* filled(int w, int h, uint32_t colour) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, colour);
    return s;
}
uint32_t pixel(const SDL_Surface* s, int x, int y) {
    return static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
}

TEST(SceneSnapshot, FollowsTheOutputWhenItsSizeChanges) {
    // The copy's storage is kept between frames; a window made smaller or
    // larger must get a copy of its own size, never a stale or short one.
    kel::sdl::SceneSnapshot snapshot;
    SDL_Surface* big = filled(120, 90, 0xff112233u);
    SDL_Surface* small = filled(40, 100, 0xff445566u);
    ASSERT_TRUE(snapshot.take(big));
    ASSERT_TRUE(snapshot.take(small));
    ASSERT_NE(snapshot.surface(), nullptr);
    EXPECT_EQ(snapshot.surface()->w, 40);
    EXPECT_EQ(snapshot.surface()->h, 100);
    EXPECT_EQ(pixel(snapshot.surface(), 39, 99), 0xff445566u);
    // Drawn back onto a larger output, it covers only what it has.
    SDL_Surface* target = filled(120, 90, 0xff000000u);
    kel::sdl::copyTriangle(target, snapshot.surface(), {-10, -10}, {300, -10}, {-10, 300});
    EXPECT_EQ(pixel(target, 5, 5), 0xff445566u);
    EXPECT_EQ(pixel(target, 45, 5), 0xff000000u) << "written beyond the copy's width";
    EXPECT_EQ(pixel(target, 5, 89), 0xff445566u);
    for (SDL_Surface* s : {big, small, target}) SDL_FreeSurface(s);
}

TEST(SceneSnapshot, ShadedTrianglesScaleColourAndKeepAlpha) {
    kel::sdl::SceneSnapshot snapshot;
    SDL_Surface* page = filled(64, 64, 0x80c86432u);
    ASSERT_TRUE(snapshot.take(page));
    SDL_Surface* target = filled(64, 64, 0xff000000u);
    // The whole page mirrored left to right, at half light.
    const kel::sdl::ShadedCorner a{{0, 0}, 1, 0, 128}, b{{64, 0}, 0, 0, 128}, c{{0, 64}, 1, 1, 128};
    kel::sdl::drawShadedTriangle(target, snapshot.surface(), a, b, c);
    EXPECT_EQ(pixel(target, 2, 2), 0x80643219u);  // 200, 100, 50 at 128 / 255, alpha as it was
    EXPECT_EQ(pixel(target, 62, 62), 0xff000000u) << "outside the triangle";
    // Degenerate and far-off corners draw nothing and do not crash.
    const kel::sdl::ShadedCorner nan{{std::nanf(""), 0}, 0, 0, 255};
    kel::sdl::drawShadedTriangle(target, snapshot.surface(), nan, b, c);
    kel::sdl::drawShadedTriangle(target, snapshot.surface(), a, a, c);
    const kel::sdl::ShadedCorner far{{1e9f, 1e9f}, 0, 0, 255};
    kel::sdl::drawShadedTriangle(target, snapshot.surface(), a, far, c);
    EXPECT_EQ(pixel(target, 62, 62), 0xff000000u);
    SDL_FreeSurface(page);
    SDL_FreeSurface(target);
}

}  // namespace
