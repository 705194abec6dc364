// Blits skip the pixels whose texels lie outside an image's visible part;
// that must change no pixel of what they draw, whatever the quad's turn,
// size, flip, tint or blend.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl_render/direct_blit.h"

namespace {

// A 40 x 30 star-like blot: visible texels in a diamond, soft at its rim,
// inside a transparent margin.
std::vector<uint32_t> blot() {
    std::vector<uint32_t> px(40 * 30, 0);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // d counts steps along the axes from texel (21, 13), which gives a diamond: opaque up
            // to 8 steps, alpha 90 from 9 to 11, clear beyond. The centre lies off the image's
            // middle, so a flip moves the blot. Red and green follow x and y and stay within a
            // byte (39 * 6 = 234, 29 * 8 = 232), so no two visible texels share a colour.
            const int d = std::abs(x - 21) + std::abs(y - 13);
            if (d < 12) px[y * 40 + x] = (static_cast<uint32_t>(d < 9 ? 255 : 90) << 24) | (x * 6 << 16) | (y * 8 << 8) | 200;
        }
    return px;
}

TEST(TexelCoverage, HoldsEveryVisibleTexelAndNoMore) {
    const std::vector<uint32_t> px = blot();
    const kel::sdl::TexelCoverage k = kel::sdl::coverageOf(px.data(), 40, 30, 40);
    ASSERT_FALSE(k.empty);
    // The diamond |x - 21| + |y - 13| <= 11, as whole texel squares.
    EXPECT_EQ(k.uMin, 10);
    // Upper bounds are far edges: the last visible column is 32, so uMax is 33. The slanted bounds
    // take in the squares' corners too: u + v peaks at 32 + 13 = 45 for a texel's near corner and
    // 47 at its far one, and u - v is lowest at 10 - 13 = -3, or -4 one row down.
    EXPECT_EQ(k.uMax, 33);
    EXPECT_EQ(k.vMin, 2);
    EXPECT_EQ(k.vMax, 25);
    EXPECT_EQ(k.sumMin, 23);
    EXPECT_EQ(k.sumMax, 47);
    EXPECT_EQ(k.diffMin, -4);
    EXPECT_EQ(k.diffMax, 20);
    const std::vector<uint32_t> clear(16, 0x00ffffffu);  // colour, but no alpha
    EXPECT_TRUE(kel::sdl::coverageOf(clear.data(), 4, 4, 4).empty);
}

struct BlitCase {
    const char* what;
    float degrees, scale;
    bool flipped, additive;
    uint8_t alpha;
};

class CoverageBlit : public ::testing::TestWithParam<BlitCase> {};

TEST_P(CoverageBlit, ChangesNoPixel) {
    const BlitCase& c = GetParam();
    const std::vector<uint32_t> px = blot();
    const kel::sdl::TexelCoverage k = kel::sdl::coverageOf(px.data(), 40, 30, 40);
    // Without a coverage the blit has nothing to skip by, which makes `whole` the reference.
    // `trimmed` points to k, which has to live until the blits are done.
    kel::sdl::TexelSource whole{px.data(), 40, 30, 40, nullptr}, trimmed{px.data(), 40, 30, 40, &k};
    SDL_Vertex corners[4];
    const float rad = c.degrees * 3.14159265f / 180, cs = std::cos(rad), sn = std::sin(rad);
    const float hw = 20 * c.scale, hh = 15 * c.scale, dx[4] = {-hw, hw, hw, -hw}, dy[4] = {-hh, -hh, hh, hh};
    const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        // Before the turn the corners run top left, top right, bottom right, bottom left, in step
        // with u and v. The fractional centre keeps upright edges off the pixel grid.
        corners[i].position = {100.3f + dx[i] * cs - dy[i] * sn, 90.7f + dx[i] * sn + dy[i] * cs};
        corners[i].color = {230, 180, 255, c.alpha};
        corners[i].tex_coord = {u[i], c.flipped ? 1 - v[i] : v[i]};
    }
    SDL_Surface* a = SDL_CreateRGBSurfaceWithFormat(0, 200, 180, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* b = SDL_CreateRGBSurfaceWithFormat(0, 200, 180, 32, SDL_PIXELFORMAT_ARGB8888);
    // A ground that varies, so that any pixel blended where it should not be shows.
    for (SDL_Surface* s : {a, b})
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 200; ++x)
                static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = 0x80000000u | (x << 16) | (y << 8) | 77;
    ASSERT_TRUE(kel::sdl::directBlit(a, whole, corners, c.additive));
    ASSERT_TRUE(kel::sdl::directBlit(b, trimmed, corners, c.additive));
    int differing = 0, changed = 0;
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 200; ++x) {
            const uint32_t pa = static_cast<uint32_t*>(a->pixels)[y * (a->pitch / 4) + x];
            const uint32_t pb = static_cast<uint32_t*>(b->pixels)[y * (b->pitch / 4) + x];
            differing += pa != pb;
            // The ground is worked out again from its formula, so this counts the pixels the
            // reference blit altered.
            changed += pa != (0x80000000u | (x << 16) | (y << 8) | 77);
        }
    EXPECT_EQ(differing, 0) << c.what;
    // Two blits that drew nothing would also match. The smallest case still clears the limit: 265
    // visible texels at 0.6 x 0.6 cover about 95 pixels.
    EXPECT_GT(changed, 50) << c.what << ": the quad drew next to nothing, so the case shows nothing";
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
}

INSTANTIATE_TEST_SUITE_P(Cases, CoverageBlit,
                         ::testing::Values(BlitCase{"upright at its size", 0, 1, false, false, 255},
                                           BlitCase{"upright, enlarged", 0, 2.7f, false, false, 200},
                                           BlitCase{"upright, shrunk", 0, 0.6f, false, true, 255},
                                           BlitCase{"turned", 33, 1.9f, false, false, 255},
                                           BlitCase{"turned a quarter", 90, 2, false, true, 255},
                                           BlitCase{"turned and flipped", -140, 1.3f, true, false, 160},
                                           BlitCase{"nearly upright", 0.4f, 3, false, false, 255}),
                         [](const auto& info) {
                             std::string n = info.param.what;
                             // Test names may hold only letters, digits and underscores, so
                             // "upright, enlarged" becomes upright__enlarged.
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(CoverageBlit, AnImageWithNothingVisibleDrawsNothing) {
    const std::vector<uint32_t> clear(16, 0x00ffffffu);
    const kel::sdl::TexelCoverage k = kel::sdl::coverageOf(clear.data(), 4, 4, 4);
    kel::sdl::TexelSource src{clear.data(), 4, 4, 4, &k};
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xff102030u);
    SDL_Vertex corners[4];
    const SDL_FPoint at[4] = {{2, 2}, {18, 3}, {17, 19}, {1, 18}};
    const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) corners[i] = {at[i], {255, 255, 255, 255}, {u[i], v[i]}};
    // A quad with nothing to draw still counts as dealt with, so the result is true. The pixel
    // read next, (10, 10), lies well inside the quad and must keep the fill colour.
    EXPECT_TRUE(kel::sdl::directBlit(s, src, corners, false));
    EXPECT_EQ(static_cast<uint32_t*>(s->pixels)[10 * (s->pitch / 4) + 10], 0xff102030u);
    SDL_FreeSurface(s);
}

}  // namespace
