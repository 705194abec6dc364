// Our own blit of turned and tinted quads on the software renderer draws
// what SDL's own (slow) paths draw, within the tolerance the GL renderer's
// frames are held to, and it really takes those quads over.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../gles2/frame_diff.h"
#include "surface_picture.h"
#include "engine/draw_list.h"
#include "engine/image.h"
#include "platform/sdl_render/scene_renderer.h"

namespace {

constexpr int kW = 320, kH = 320;

// A 64 x 48 picture with edges inside it and alpha that varies, so that a
// wrong texel, a wrong blend or a shifted edge all show.
kel::Image makePicture() {
    kel::Image img;
    img.name = "direct_blit_picture";
    img.width = 64;
    img.height = 48;
    img.rgba.resize(64 * 48 * 4);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = &img.rgba[static_cast<size_t>(y * 64 + x) * 4];
            p[0] = static_cast<uint8_t>(x * 4);
            p[1] = static_cast<uint8_t>(((x / 8 + y / 8) % 2) * 200 + 40);
            p[2] = static_cast<uint8_t>(255 - y * 5);
            p[3] = static_cast<uint8_t>(x < 8 ? 0 : (y < 24 ? 255 : 128));
        }
    return img;
}

// A canvas like the runner's shots (ARGB8888); `direct` hands the surface
// to the scene renderer, which then blits turned and tinted quads itself.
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
    gles2test::Picture draw(const std::vector<kel::DrawQuad>& quads) {
        SDL_SetRenderDrawColor(sdl, 30, 60, 200, 255);
        SDL_RenderClear(sdl);
        renderer->drawQuads(quads);
        SDL_RenderFlush(sdl);
        return sdltest::pictureOf(surface);
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<kel::sdl::SceneRenderer> renderer;
};

struct QuadCase {
    const char* what;
    float degrees, scale;
    uint8_t r, g, b, a;
    bool additive, solid, flipped;
};

// Design space is 768 x 1024 on the renderer; the canvas shows 320 x 320 of
// it scaled, so the quad is placed in design points.
kel::DrawQuad quadFor(const QuadCase& c, const kel::Image* img) {
    kel::DrawQuad q;
    q.image = c.solid ? nullptr : img;
    const float cx = 384, cy = 512, hw = 96 * c.scale, hh = 72 * c.scale;
    const float rad = c.degrees * 3.14159265f / 180, cs = std::cos(rad), sn = std::sin(rad);
    const float dx[4] = {-hw, hw, hw, -hw}, dy[4] = {-hh, -hh, hh, hh};
    for (int i = 0; i < 4; ++i) q.corners[i] = {cx + dx[i] * cs - dy[i] * sn, cy + dx[i] * sn + dy[i] * cs};
    if (c.flipped)
        for (float& v : q.v) v = 1 - v;
    q.r = c.r, q.g = c.g, q.b = c.b, q.a = c.a;
    q.additive = c.additive;
    return q;
}

class DirectBlit : public ::testing::TestWithParam<QuadCase> {};

TEST_P(DirectBlit, DrawsWhatSdlDrawsAndTakesTheQuadOver) {
    const QuadCase& c = GetParam();
    kel::Image img = makePicture();
    std::vector<kel::DrawQuad> quads{quadFor(c, &img)};
    Canvas viaSdl(false), direct(true);
    const gles2test::Picture want = viaSdl.draw(quads);
    const gles2test::Picture got = direct.draw(quads);
    EXPECT_EQ(direct.renderer->stats().directQuads, 1) << c.what << ": left to SDL";
    EXPECT_EQ(viaSdl.renderer->stats().directQuads, 0);
    const gles2test::FrameDiff d = gles2test::compare(want, got);
    // The frame tolerance the GL renderer's pictures are held to.
    EXPECT_LE(d.meanAbs, 3.0) << c.what;
    EXPECT_LE(d.farShare, 0.03) << c.what;
    EXPECT_LE(d.worstBlock, 30.0) << c.what;
    // Pixels off by much are edge pixels only: at most a pixel's width of the
    // outline (and a few for a quad too small to have one).
    EXPECT_LE(d.farShare * kW * kH, 2.0 * (192 + 144) * c.scale * 1.5 + 4) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DirectBlit,
    ::testing::Values(QuadCase{"turned 5", 5, 1, 255, 255, 255, 255, false, false, false},
                      QuadCase{"turned 37 and enlarged", 37, 1.6f, 255, 255, 255, 255, false, false, false},
                      QuadCase{"turned 200 and shrunk", 200, 0.4f, 255, 255, 255, 255, false, false, false},
                      QuadCase{"turned and flipped", -12, 1, 255, 255, 255, 255, false, false, true},
                      QuadCase{"tinted, not turned", 0, 1, 255, 140, 60, 255, false, false, false},
                      QuadCase{"half transparent", 0, 1, 255, 255, 255, 128, false, false, false},
                      QuadCase{"tinted, additive, turned", 63, 1, 90, 200, 255, 200, true, false, false},
                      QuadCase{"solid colour, turned", 20, 1, 250, 120, 10, 180, false, true, false},
                      QuadCase{"turned and shrunk to nothing", 30, 1e-6f, 255, 255, 255, 255, false, false, false}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(DirectBlitPlainCopies, AnUntintedUprightQuadStaysOnSdlsFastPath) {
    kel::Image img = makePicture();
    Canvas direct(true);
    direct.draw({quadFor({"upright", 0, 1, 255, 255, 255, 255, false, false, false}, &img)});
    EXPECT_EQ(direct.renderer->stats().directQuads, 0);
}

}  // namespace

namespace {

// The picture made opaque: copied upright at its own size, our row copy
// takes it over from SDL and must write exactly SDL's pixels, wherever the
// output's edges cut it.
struct CopyCase {
    const char* what;
    float x, y;  // the copy's top-left corner on the output, in pixels
};

class DirectCopy : public ::testing::TestWithParam<CopyCase> {};

TEST_P(DirectCopy, WritesExactlyWhatSdlWrites) {
    const CopyCase& c = GetParam();
    kel::Image img = makePicture();
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    // The design frame placed at one pixel a point from the canvas's top
    // left, so that the corners land exactly where the case puts them; y up.
    kel::DrawQuad q;
    q.image = &img;
    const float left = c.x, right = c.x + 64, top = 1024 - c.y, bottom = 1024 - (c.y + 48);
    q.corners[0] = {left, bottom}, q.corners[1] = {right, bottom}, q.corners[2] = {right, top}, q.corners[3] = {left, top};
    Canvas viaSdl(false), direct(true);
    for (Canvas* canvas : {&viaSdl, &direct}) canvas->renderer->placeFrame(0, 0, 768, 1024);
    const gles2test::Picture want = viaSdl.draw({q});
    const gles2test::Picture got = direct.draw({q});
    EXPECT_EQ(direct.renderer->stats().directCopies, 1) << c.what << ": left to SDL";
    EXPECT_EQ(viaSdl.renderer->stats().directCopies, 0);
    const gles2test::FrameDiff d = gles2test::compare(want, got);
    EXPECT_EQ(d.worst, 0) << c.what << ": mean difference " << d.meanAbs;
}

INSTANTIATE_TEST_SUITE_P(Cases, DirectCopy,
                         ::testing::Values(CopyCase{"inside", 100, 130}, CopyCase{"between pixels", 100.5f, 130.75f},
                                           CopyCase{"cut by the left and top", -20.25f, -17},
                                           CopyCase{"cut by the right and bottom", 290, 300.5f}),
                         [](const auto& info) {
                             std::string n = info.param.what;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

}  // namespace
