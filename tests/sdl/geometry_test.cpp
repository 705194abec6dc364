// The pure geometry under the renderer: transition shapes and the way quads
// are cut for SDL.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/sdl_render/quad_geometry.h"
#include "platform/render/transition_geometry.h"

namespace {
using namespace kel::sdl;
using namespace kel::render;

// Sums the triangles between point 0 and each pair of neighbouring points, so a fan of fewer than
// three points has area 0, which is what progress 1 expects. Each triangle counts as positive
// whichever way it winds, so overlapping ones would add up instead of cancelling.
double fanArea(const std::vector<kel::Vec2>& fan) {
    double a = 0;
    for (size_t i = 1; i + 1 < fan.size(); ++i)
        a += std::fabs((fan[i].x - fan[0].x) * (fan[i + 1].y - fan[0].y) - (fan[i].y - fan[0].y) * (fan[i + 1].x - fan[0].x)) / 2;
    return a;
}

TEST(RadialWipe, TheOldSceneKeepsWhatTheClockwiseSweepHasNotReached) {
    const float w = 300, h = 400;
    struct Case {
        float progress;
        double share;  // of the output still covered by the old scene
    } cases[] = {{0, 1}, {0.25f, 0.75f}, {0.5f, 0.5f}, {0.75f, 0.25f}, {1, 0}};
    // One vector serves every call, so radialRemainder must replace its contents; points left from
    // an earlier step would spoil the next area. At progress 0.25 the fan must cover 0.75 x 300 x
    // 400 = 90000, give or take 1.
    std::vector<kel::Vec2> fan;
    for (const Case& c : cases) {
        radialRemainder(c.progress, w, h, fan);
        EXPECT_NEAR(fanArea(fan), c.share * w * h, 1.0) << "at progress " << c.progress;
    }
    // A quarter in, the sweep has passed three o'clock: the remainder has no
    // point in the top-right quarter's interior.
    radialRemainder(0.25f, w, h, fan);
    // y points down, so the top-right quarter is x above 150 and y below 200. The half pixel of
    // slack lets points lie on its edges.
    for (auto& p : fan) EXPECT_FALSE(p.x > w / 2 + 0.5f && p.y < h / 2 - 0.5f) << p.x << ", " << p.y;
}

TEST(PageCurl, StartsFlatAndEndsWithThePageGone) {
    const float w = 768, h = 1024;
    const kel::Vec2 points[] = {{0, 0}, {w, 0}, {0, h}, {w, h}, {w / 2, h / 2}};
    for (kel::Vec2 p : points) {
        CurledPoint start = curlPoint(p, pageCurlAt(0, w, h));
        EXPECT_EQ(start.pos, p) << "nothing has lifted at the start";
        EXPECT_FALSE(start.back);
        CurledPoint end = curlPoint(p, pageCurlAt(1, w, h));
        float nx = pageCurlAt(1, w, h).normal.x, ny = pageCurlAt(1, w, h).normal.y;
        // The dot product measures how far the point lies along the curl's normal. The output's
        // top-left corner (0, 0) gives 0, so a negative value puts the point behind that corner.
        EXPECT_LT(end.pos.x * nx + end.pos.y * ny, 0) << "at the end every point of the page has left the output";
    }
    // The corner that lifts first is the bottom-right one.
    PageCurl early = pageCurlAt(0.1f, w, h);
    EXPECT_NE(curlPoint({w, h}, early).pos, (kel::Vec2{w, h}));
    EXPECT_EQ(curlPoint({0, 0}, early).pos, (kel::Vec2{0, 0}));
}

SDL_Vertex vert(float x, float y, float u, float v) { return {{x, y}, {255, 255, 255, 255}, {u, v}}; }

TEST(QuadGeometry, RectanglesShareTheirTopLeftToBottomRightDiagonal) {
    // Corners as the draw list gives them (bottom-left first, y already down).
    SDL_Vertex upright[4] = {vert(10, 50, 0, 1), vert(90, 50, 1, 1), vert(90, 10, 1, 0), vert(10, 10, 0, 0)};
    std::vector<SDL_Vertex> vs;
    std::vector<int> idx;
    appendQuad(upright, 64, 64, 0, vs, idx);
    ASSERT_EQ(idx.size(), 6u);
    // An edge is shared when both of its corners occur in both triangles, in whatever order the
    // indices come. The lambda reads idx by reference, so after the refill below it judges the
    // second quad.
    auto shared = [&](int a, int b) {
        auto inFirst = [&](int k) { return idx[0] == k || idx[1] == k || idx[2] == k; };
        auto inSecond = [&](int k) { return idx[3] == k || idx[4] == k || idx[5] == k; };
        return inFirst(a) && inFirst(b) && inSecond(a) && inSecond(b);
    };
    EXPECT_TRUE(shared(3, 1)) << "top-left (3) and bottom-right (1) must be the shared edge";
    // Turned a quarter, the same outline must not share that diagonal.
    SDL_Vertex quarter[4] = {vert(10, 10, 0, 1), vert(10, 50, 1, 1), vert(90, 50, 1, 0), vert(90, 10, 0, 0)};
    // appendQuad adds to what is there, and the indices point into vs. Both must be emptied for
    // corner numbers 0 to 3 to be valid again.
    vs.clear();
    idx.clear();
    appendQuad(quarter, 64, 64, 0, vs, idx);
    // Corners keep their place in the image, not on the screen: after the turn corner 0 is at the
    // top left (10, 10) and corner 2 at the bottom right (90, 50).
    EXPECT_FALSE(shared(0, 2)) << "a quarter-turned image must be left to the triangle filler";
}

TEST(QuadGeometry, BigTurnedImagesAreCutIntoTrianglesTheSoftwareRendererCanFill) {
    const float c = std::cos(0.3f), s = std::sin(0.3f);
    auto at = [&](float x, float y) { return SDL_FPoint{400 + x * c - y * s, 500 + x * s + y * c}; };
    SDL_Vertex big[4];
    const float corners[4][2] = {{-400, 500}, {400, 500}, {400, -500}, {-400, -500}};
    const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) big[i] = {at(corners[i][0], corners[i][1]), {255, 255, 255, 255}, {uv[i][0], uv[i][1]}};
    std::vector<SDL_Vertex> vs;
    std::vector<int> idx;
    appendQuad(big, 1024, 1024, 0, vs, idx);
    ASSERT_GT(idx.size(), 6u) << "an 800 x 1000 turned image of 1024 texels must be cut";
    double total = 0;
    for (size_t i = 0; i < idx.size(); i += 3) {
        const SDL_FPoint &a = vs[idx[i]].position, &b = vs[idx[i + 1]].position, &d = vs[idx[i + 2]].position;
        // The cross product is twice the triangle's area. Left as two triangles, this image would
        // give 800 x 1000 = 800000 for each, before the factor of 1024 texels.
        double area2 = std::fabs((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x));
        EXPECT_LT(area2 * 1024, kSafeAreaTimesTexel);
        total += area2 / 2;
    }
    // Gaps would lower the sum and overlaps raise it, as every piece adds a positive area. The
    // tolerance is a thousandth of the whole.
    EXPECT_NEAR(total, 800.0 * 1000.0, 800.0) << "the pieces cover the whole image once";
}

TEST(QuadGeometry, AnEnormousTurnedImageGetsTheFinestGridNotAnOverflow) {
    // A particle grown far beyond any screen: the cell count it asks for does
    // not fit an int, so it is clamped while still a floating-point number.
    const float c = std::cos(0.3f), s = std::sin(0.3f), half = 1e18f;
    auto at = [&](float x, float y) { return SDL_FPoint{x * c - y * s, x * s + y * c}; };
    SDL_Vertex huge[4] = {{at(-half, half), {255, 255, 255, 255}, {0, 1}}, {at(half, half), {255, 255, 255, 255}, {1, 1}},
                          {at(half, -half), {255, 255, 255, 255}, {1, 0}}, {at(-half, -half), {255, 255, 255, 255}, {0, 0}}};
    std::vector<SDL_Vertex> vs;
    std::vector<int> idx;
    appendQuad(huge, 64, 64, 0, vs, idx);
    // Each cell takes two triangles, or six indices, which makes 24576. Converting a float too
    // large for an int is undefined in C++, so clamping after the conversion would be too late.
    EXPECT_EQ(idx.size(), 64u * 64u * 6u) << "cut into the largest grid, 64 x 64";
}

TEST(QuadGeometry, QuadsOffTheOutputAreCulled) {
    // The second quad reaches one pixel into the output and stays, while the third only touches
    // the edge x = 0 and goes. The last overlaps the output by 10 pixels but still counts as
    // outside, because one side lies a billion pixels away.
    struct Case {
        float x0, y0, x1, y1;
        bool outside;
    } cases[] = {{10, 10, 50, 50, false}, {-50, -50, 1, 1, false}, {-50, 10, 0, 50, true},
                 {12000, 12000, 12100, 12100, true}, {700, 900, 900, 1200, false}, {-1e9f, 0, 10, 10, true}};
    for (const Case& q : cases) {
        SDL_Vertex v[4] = {vert(q.x0, q.y1, 0, 1), vert(q.x1, q.y1, 1, 1), vert(q.x1, q.y0, 1, 0), vert(q.x0, q.y0, 0, 0)};
        EXPECT_EQ(quadOutside(v, 768, 1024), q.outside) << q.x0 << "," << q.y0 << " .. " << q.x1 << "," << q.y1;
    }
}

}  // namespace
