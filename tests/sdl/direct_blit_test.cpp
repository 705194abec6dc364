// Our own blit of turned and tinted quads on the software renderer draws
// what SDL's own (slow) paths draw, within the tolerance the GL renderer's
// frames are held to, and it really takes those quads over.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../gles2/frame_diff.h"
#include "surface_picture.h"
#include "engine/draw_list.h"
#include "engine/image.h"
#include "platform/sdl_render/direct_blit.h"
#include "platform/sdl_render/scene_renderer.h"

namespace {

constexpr int kW = 320, kH = 320;

// A case's own words as its test name.
struct CaseName {
    template <class Info>
    std::string operator()(const Info& info) const {
        std::string n = info.param.what;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    }
};
constexpr CaseName caseName;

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
    caseName);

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
                         caseName);

}  // namespace

namespace {

// A picture whose rows hold every kind of run a sprite has: long and short
// stretches of no alpha, full alpha and alpha between (0 to 255 each, 1 and
// 254 included), side by side in varying orders and lengths.
kel::Image makeRunsPicture(int w, int h) {
    kel::Image img;
    img.name = "direct_spans_picture";
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    for (int y = 0; y < h; ++y) {
        int x = 0;
        while (x < w) {
            const int kind = static_cast<int>(next() % 3), len = 1 + static_cast<int>(next() % (next() % 2 ? 4 : 24));
            for (int i = 0; i < len && x < w; ++i, ++x) {
                uint8_t* p = &img.rgba[(static_cast<size_t>(y) * w + x) * 4];
                p[0] = static_cast<uint8_t>(next()), p[1] = static_cast<uint8_t>(next()), p[2] = static_cast<uint8_t>(next());
                p[3] = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<uint8_t>(1 + next() % 254);
            }
        }
    }
    return img;
}

struct SpanCase {
    const char* what;
    float x, y;     // the picture's top-left corner on the output, in pixels
    float scale;    // drawn at this multiple of its size
    Uint32 format;  // the canvas's: the runner's shots, the window's framebuffer
};

class DirectSpans : public ::testing::TestWithParam<SpanCase> {};

// Untinted pictures with alpha drawn upright at their size are SDL's
// per-pixel alpha blit: our runs must write exactly its pixels, over what
// is under them, wherever the output's edges cut them.
TEST_P(DirectSpans, WritesExactlyWhatSdlWrites) {
    const SpanCase& c = GetParam();
    kel::Image img = makeRunsPicture(90, 70);
    kel::Image under = makePicture();  // what lies beneath: varied colours, some alpha of its own
    auto rect = [](const kel::Image* image, float x, float y, float w, float h) {
        kel::DrawQuad q;
        q.image = image;
        const float left = x, right = x + w, top = 1024 - y, bottom = 1024 - (y + h);
        q.corners[0] = {left, bottom}, q.corners[1] = {right, bottom}, q.corners[2] = {right, top};
        q.corners[3] = {left, top};
        return q;
    };
    const float w = std::round(90 * c.scale), h = std::round(70 * c.scale);
    std::vector<kel::DrawQuad> quads{rect(&under, c.x - 10, c.y - 6, 64, 48), rect(&img, c.x, c.y, w, h),
                                           rect(&img, c.x + 17, c.y + 9, w, h)};
    struct Drawn {
        gles2test::Picture picture;
        int spans = 0;
    };
    auto draw = [&](bool direct) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, c.format);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
        Drawn out;
        {
            kel::sdl::SceneRenderer renderer(sdl, direct ? surface : nullptr);
            renderer.placeFrame(0, 0, 768, 1024);
            for (int frame = 0; frame < 3; ++frame) {  // a scaled copy is made once its size holds
                const int before = renderer.stats().spanQuads;
                SDL_SetRenderDrawColor(sdl, 30, 60, 200, 255);
                SDL_RenderClear(sdl);
                renderer.drawQuads(quads);
                SDL_RenderFlush(sdl);
                out.spans = renderer.stats().spanQuads - before;
            }
            out.picture = sdltest::pictureOf(surface);
        }
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
        return out;
    };
    const Drawn want = draw(false), got = draw(true);
    // Scaled ones stay in SDL's batch (here no copy is made: drawQuads
    // alone never counts a frame), and must come out as they did.
    EXPECT_EQ(got.spans, c.scale == 1 ? 3 : 1) << c.what << ": left to SDL";
    EXPECT_EQ(want.spans, 0);
    const gles2test::FrameDiff d = gles2test::compare(want.picture, got.picture);
    EXPECT_EQ(d.worst, 0) << c.what << ": mean difference " << d.meanAbs;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DirectSpans,
    ::testing::Values(SpanCase{"inside", 100, 130, 1, SDL_PIXELFORMAT_ARGB8888},
                      SpanCase{"inside on xRGB", 100, 130, 1, SDL_PIXELFORMAT_RGB888},
                      SpanCase{"between pixels", 100.5f, 130.75f, 1, SDL_PIXELFORMAT_RGB888},
                      SpanCase{"cut by the left and top", -40.25f, -27, 1, SDL_PIXELFORMAT_ARGB8888},
                      SpanCase{"cut by the right and bottom", 270, 280.5f, 1, SDL_PIXELFORMAT_RGB888},
                      SpanCase{"enlarged", 60, 40, 1.7f, SDL_PIXELFORMAT_RGB888},
                      SpanCase{"shrunk and cut", -20, 290, 0.6f, SDL_PIXELFORMAT_ARGB8888}),
    caseName);

// Where the runs fall: no texel is left out or counted twice, transparent
// texels are skipped but inside a blended stretch, and what is copied is
// opaque.
TEST(TexelRuns, CoverEveryVisibleTexelOnce) {
    kel::Image img = makeRunsPicture(90, 70);
    std::vector<uint32_t> argb(90 * 70);
    for (size_t i = 0; i < argb.size(); ++i) {
        const uint8_t* p = &img.rgba[i * 4];
        argb[i] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
    const kel::sdl::TexelRuns runs = kel::sdl::runsOf(argb.data(), 90, 70, 90);
    ASSERT_EQ(runs.rowStart.size(), 71u);
    size_t copied = 0, blended = 0, visible = 0;
    for (int y = 0; y < 70; ++y) {
        std::vector<int> seen(90, 0);
        for (uint32_t i = runs.rowStart[y]; i < runs.rowStart[y + 1]; ++i) {
            const auto& r = runs.runs[i];
            ASSERT_LT(r.begin, r.end);
            for (int x = r.begin; x < r.end; ++x) {
                ++seen[x];
                const uint32_t a = argb[y * 90 + x] >> 24;
                if (r.kind == kel::sdl::TexelRuns::Opaque) {
                    EXPECT_EQ(a, 255u) << x << "," << y;
                }
                (r.kind == kel::sdl::TexelRuns::Opaque ? copied : blended) += 1;
            }
        }
        for (int x = 0; x < 90; ++x) {
            EXPECT_LE(seen[x], 1) << x << "," << y;
            if (argb[y * 90 + x] >> 24) {
                ++visible;
                EXPECT_EQ(seen[x], 1) << "visible texel " << x << "," << y << " in no run";
            }
        }
    }
    EXPECT_GT(copied, 0u);
    // Gaps join a blend only when short: most transparent texels stay skipped.
    EXPECT_LT(copied + blended, visible + (90 * 70 - visible) / 2);
}

}  // namespace

namespace {

// The wide texel fetch (where the CPU has it) must draw exactly what the
// portable steps draw: the same texel for every pixel, the same blend, the
// same edges, over whatever lies beneath and wherever the clip cuts. A CPU
// without it draws both ways portably, and the test then holds trivially.
struct WideCase {
    const char* what;
    int imageW, imageH;
    float degrees, scale;  // the quad's turn, and output pixels per texel
    uint8_t r, g, b, a;
    bool additive;
    Uint32 format;
    SDL_Rect clip;  // empty: the whole canvas
};

void PrintTo(const WideCase& c, std::ostream* os) { *os << c.what; }

class WideBlit : public ::testing::TestWithParam<WideCase> {};

TEST_P(WideBlit, DrawsWhatThePortableStepsDraw) {
    const WideCase& c = GetParam();
    // Texels of every kind: none, full and partial alpha, in runs of any length.
    const kel::Image img = makeRunsPicture(c.imageW, c.imageH);
    std::vector<uint32_t> argb(static_cast<size_t>(c.imageW) * c.imageH);
    for (size_t i = 0; i < argb.size(); ++i) {
        const uint8_t* p = &img.rgba[i * 4];
        argb[i] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
    const kel::sdl::TexelSource src{argb.data(), c.imageW, c.imageH, c.imageW, nullptr};
    // Corners round the canvas's middle, a little off the pixel grid.
    const float cx = 101.3f, cy = 97.6f, hw = c.imageW * c.scale / 2, hh = c.imageH * c.scale / 2;
    const float rad = c.degrees * 3.14159265f / 180, cs = std::cos(rad), sn = std::sin(rad);
    const float dx[4] = {-hw, hw, hw, -hw}, dy[4] = {-hh, -hh, hh, hh}, tu[4] = {0, 1, 1, 0}, tv[4] = {0, 0, 1, 1};
    SDL_Vertex corners[4];
    for (int i = 0; i < 4; ++i) {
        corners[i].position = {cx + dx[i] * cs - dy[i] * sn, cy + dx[i] * sn + dy[i] * cs};
        corners[i].tex_coord = {tu[i], tv[i]};
        corners[i].color = {c.r, c.g, c.b, c.a};
    }
    // What lies beneath: every colour and alpha byte varies.
    std::vector<uint32_t> before(200 * 200);
    for (size_t i = 0; i < before.size(); ++i)
        before[i] = 0x40000000u * static_cast<uint32_t>(i % 3) + 0x00010305u * static_cast<uint32_t>(i % 71) + 0x00201000u;
    auto draw = [&](bool wide) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, c.format);
        auto* px = static_cast<uint32_t*>(surface->pixels);
        std::copy(before.begin(), before.end(), px);
        if (c.clip.w > 0) SDL_SetClipRect(surface, &c.clip);
        kel::sdl::allowWideBlits(wide);
        EXPECT_TRUE(kel::sdl::directBlit(surface, src, corners, c.additive));
        kel::sdl::allowWideBlits(true);
        std::vector<uint32_t> out(px, px + 200 * 200);
        SDL_FreeSurface(surface);
        return out;
    };
    const std::vector<uint32_t> portable = draw(false), wide = draw(true);
    size_t differ = 0, firstDiffer = 0, touched = 0;
    for (size_t i = 0; i < portable.size(); ++i) {
        if (portable[i] != wide[i] && differ++ == 0) firstDiffer = i;
        touched += portable[i] != before[i];
    }
    EXPECT_EQ(differ, 0u) << c.what << ": first at " << firstDiffer % 200 << "," << firstDiffer / 200 << " portable "
                          << std::hex << portable[firstDiffer] << " wide " << wide[firstDiffer];
    EXPECT_GT(touched, 50u) << c.what << ": the quad drew almost nothing, so the case shows nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WideBlit,
    ::testing::Values(
        // A patient swaying a degree, drawn at three quarters of its size: one or two loads a group.
        WideCase{"swaying at three quarters", 150, 120, 1.2f, 0.75f, 255, 255, 255, 255, false, SDL_PIXELFORMAT_RGB888, {}},
        // The title's logo rocking a few degrees: groups across two texel rows.
        WideCase{"rocking 5 degrees at three quarters", 150, 120, 5, 0.75f, 255, 255, 255, 255, false,
                 SDL_PIXELFORMAT_RGB888, {}},
        WideCase{"swaying the other way at half size, ARGB", 150, 120, -0.8f, 0.5f, 255, 255, 255, 255, false,
                 SDL_PIXELFORMAT_ARGB8888, {}},
        WideCase{"turned and flipped texel order", 150, 120, 179.0f, 0.9f, 255, 255, 255, 255, false,
                 SDL_PIXELFORMAT_RGB888, {}},
        WideCase{"upright, shrunk to a third (gathered)", 150, 120, 0, 0.33f, 255, 255, 255, 255, false,
                 SDL_PIXELFORMAT_RGB888, {}},
        WideCase{"upright, enlarged", 40, 30, 0, 3.1f, 255, 255, 255, 255, false, SDL_PIXELFORMAT_ARGB8888, {}},
        WideCase{"turned 37, enlarged", 40, 30, 37, 2.2f, 255, 255, 255, 255, false, SDL_PIXELFORMAT_RGB888, {}},
        WideCase{"a particle: small, tinted, half transparent", 12, 12, 63, 4.3f, 90, 200, 255, 150, false,
                 SDL_PIXELFORMAT_RGB888, {}},
        WideCase{"a particle, additive", 12, 12, 20, 5.7f, 255, 180, 60, 210, true, SDL_PIXELFORMAT_RGB888, {}},
        WideCase{"additive on ARGB, shrunk", 150, 120, 10, 0.4f, 200, 255, 255, 255, true, SDL_PIXELFORMAT_ARGB8888, {}},
        WideCase{"narrower than one load", 5, 40, 2, 0.9f, 255, 255, 255, 255, false, SDL_PIXELFORMAT_RGB888, {}},
        WideCase{"cut by a clip in odd places", 150, 120, 1.5f, 0.75f, 255, 255, 255, 255, false,
                 SDL_PIXELFORMAT_RGB888, {33, 41, 77, 59}},
        WideCase{"cut to rows of one to seven pixels", 150, 120, -3, 0.8f, 255, 230, 255, 255, false,
                 SDL_PIXELFORMAT_ARGB8888, {60, 10, 7, 180}}),
    caseName);

}  // namespace
