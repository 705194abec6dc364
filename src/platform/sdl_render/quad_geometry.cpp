#include "platform/sdl_render/quad_geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/render/quad_bounds.h"

namespace kel::sdl {
namespace {
double doubleArea(const SDL_FPoint& a, const SDL_FPoint& b, const SDL_FPoint& c) {
    return std::fabs((static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                     (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x));
}

bool tooBig(double area2, int texW, int texH) { return area2 * std::max({texW, texH, 1}) >= kSafeAreaTimesTexel; }

SDL_Vertex lerp(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    SDL_Vertex v = a;
    v.position = {a.position.x + (b.position.x - a.position.x) * t, a.position.y + (b.position.y - a.position.y) * t};
    v.tex_coord = {a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t,
                   a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t};
    return v;
}

int push(const SDL_Vertex& v, int base, std::vector<SDL_Vertex>& vertices) {
    vertices.push_back(v);
    return static_cast<int>(vertices.size()) - 1 - base;
}

// Whether the quad's edges run along the output's axes.
bool axisAligned(const SDL_Vertex c[4]) {
    for (int i = 0; i < 4; ++i) {
        const SDL_FPoint &p = c[i].position, &q = c[(i + 1) % 4].position;
        if (p.y != q.y && p.x != q.x) return false;
    }
    return true;
}

// Whether the image runs along the same axes as the quad (not turned a quarter).
bool imageAlongAxes(const SDL_Vertex c[4]) {
    for (int i = 0; i < 4; ++i) {
        const SDL_Vertex &p = c[i], &q = c[(i + 1) % 4];
        bool horizontal = p.position.y == q.position.y;
        // Along a horizontal edge only u may change, along a vertical one only v.
        if (horizontal ? p.tex_coord.y != q.tex_coord.y : p.tex_coord.x != q.tex_coord.x) return false;
    }
    return true;
}

}  // namespace

int topLeftCorner(const SDL_Vertex c[4]) {
    int best = 0;
    for (int i = 1; i < 4; ++i)
        if (c[i].position.x + c[i].position.y < c[best].position.x + c[best].position.y) best = i;
    return best;
}

bool copiedAsRectangle(const SDL_Vertex c[4]) { return axisAligned(c) && imageAlongAxes(c); }

bool rectangleCopyCovers(const SDL_Vertex c[4], int w, int h) {
    if (!copiedAsRectangle(c)) return false;
    const int t = topLeftCorner(c);
    const SDL_FPoint a = c[t].position, b = c[(t + 2) % 4].position;
    auto whole = [](float v) { return std::fabs(v - std::round(v)) < 1e-4f; };
    auto before = [&](float v) { return v <= -2 || (whole(v) && v <= 0); };
    auto after = [&](float v, int end) { return v >= static_cast<float>(end) + 2 || (whole(v) && v >= static_cast<float>(end)); };
    return before(a.x) && before(a.y) && after(b.x, w) && after(b.y, h);
}

bool quadOutside(const SDL_Vertex c[4], int w, int h) {
    const Vec2 corners[4] = {{c[0].position.x, c[0].position.y}, {c[1].position.x, c[1].position.y},
                             {c[2].position.x, c[2].position.y}, {c[3].position.x, c[3].position.y}};
    return render::quadOutside(corners, static_cast<float>(w), static_cast<float>(h));
}

void appendTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int texW, int texH, int base,
                    std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
    if (!tooBig(doubleArea(a.position, b.position, c.position), texW, texH)) {
        int ia = push(a, base, vertices), ib = push(b, base, vertices), ic = push(c, base, vertices);
        indices.insert(indices.end(), {ia, ib, ic});
        return;
    }
    // Four halves-sized triangles, each a quarter of the area.
    SDL_Vertex ab = lerp(a, b, 0.5f), bc = lerp(b, c, 0.5f), ca = lerp(c, a, 0.5f);
    appendTriangle(a, ab, ca, texW, texH, base, vertices, indices);
    appendTriangle(ab, b, bc, texW, texH, base, vertices, indices);
    appendTriangle(ca, bc, c, texW, texH, base, vertices, indices);
    appendTriangle(ab, bc, ca, texW, texH, base, vertices, indices);
}

namespace {
// A quad small enough for the software renderer's arithmetic.
void appendSmallQuad(const SDL_Vertex c[4], int base, std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
    int first = static_cast<int>(vertices.size()) - base;
    vertices.insert(vertices.end(), c, c + 4);
    if (!axisAligned(c)) {
        indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        return;
    }
    int t = topLeftCorner(c);
    int i0 = first + t, i1 = first + (t + 1) % 4, i2 = first + (t + 2) % 4, i3 = first + (t + 3) % 4;
    if (imageAlongAxes(c)) {
        // Split along the top-left to bottom-right diagonal: the software
        // renderer then copies the rectangle instead of filling triangles.
        indices.insert(indices.end(), {i0, i1, i2, i0, i2, i3});
    } else {
        // Turned a quarter: that copy would flip the image instead of turning
        // it, so split along the other diagonal, which it leaves to the triangles.
        indices.insert(indices.end(), {i1, i2, i3, i1, i3, i0});
    }
}
}  // namespace

void appendQuad(const SDL_Vertex c[4], int texW, int texH, int base, std::vector<SDL_Vertex>& vertices,
                std::vector<int>& indices) {
    double area2 = doubleArea(c[0].position, c[1].position, c[2].position);
    // A rectangle copy has no size limit; triangles do.
    bool copied = copiedAsRectangle(c);
    if (copied || !tooBig(area2, texW, texH)) {
        appendSmallQuad(c, base, vertices, indices);
        return;
    }
    // A big turned image: a grid of smaller quads, mapped exactly as the
    // whole (corners interpolated; the quad is a parallelogram).
    // Clamped before the conversion: an enormous quad asks for more cells than an int holds.
    double cells = std::ceil(std::sqrt(area2 * std::max({texW, texH, 1}) / kSafeAreaTimesTexel * 2));
    int n = std::isnan(cells) ? 2 : static_cast<int>(std::clamp(cells, 2.0, 64.0));
    for (int row = 0; row < n; ++row) {
        float v0 = static_cast<float>(row) / n, v1 = static_cast<float>(row + 1) / n;
        SDL_Vertex l0 = lerp(c[0], c[3], v0), r0 = lerp(c[1], c[2], v0);
        SDL_Vertex l1 = lerp(c[0], c[3], v1), r1 = lerp(c[1], c[2], v1);
        for (int col = 0; col < n; ++col) {
            float u0 = static_cast<float>(col) / n, u1 = static_cast<float>(col + 1) / n;
            SDL_Vertex cell[4] = {lerp(l0, r0, u0), lerp(l0, r0, u1), lerp(l1, r1, u1), lerp(l1, r1, u0)};
            appendSmallQuad(cell, base, vertices, indices);
        }
    }
}

}  // namespace kel::sdl
