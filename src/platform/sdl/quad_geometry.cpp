#include "platform/sdl/quad_geometry.h"

#include <algorithm>
#include <cmath>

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

// The corner nearest the output's top-left, if the quad is an axis-aligned
// rectangle whose image runs along the same axes (not turned a quarter).
int rectangleTopLeft(const SDL_Vertex c[4]) {
    for (int i = 0; i < 4; ++i) {
        const SDL_Vertex &p = c[i], &q = c[(i + 1) % 4];
        bool horizontal = p.position.y == q.position.y, vertical = p.position.x == q.position.x;
        if (!horizontal && !vertical) return -1;
        // Along a horizontal edge only u may change, along a vertical one only v.
        if (horizontal && p.tex_coord.y != q.tex_coord.y) return -1;
        if (vertical && !horizontal && p.tex_coord.x != q.tex_coord.x) return -1;
    }
    int best = 0;
    for (int i = 1; i < 4; ++i)
        if (c[i].position.x + c[i].position.y < c[best].position.x + c[best].position.y) best = i;
    return best;
}
}  // namespace

bool quadOutside(const SDL_Vertex c[4], int w, int h) {
    float x0 = c[0].position.x, x1 = x0, y0 = c[0].position.y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].position.x);
        x1 = std::max(x1, c[i].position.x);
        y0 = std::min(y0, c[i].position.y);
        y1 = std::max(y1, c[i].position.y);
    }
    // Also refuses coordinates no renderer can take as whole pixels.
    constexpr float kFar = 1e6f;
    if (!(x0 > -kFar && x1 < kFar && y0 > -kFar && y1 < kFar)) return true;
    return x1 <= 0 || y1 <= 0 || x0 >= static_cast<float>(w) || y0 >= static_cast<float>(h);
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

void appendQuad(const SDL_Vertex c[4], int texW, int texH, int base, std::vector<SDL_Vertex>& vertices,
                std::vector<int>& indices) {
    int first = static_cast<int>(vertices.size()) - base;
    int t = rectangleTopLeft(c);
    if (t >= 0) {
        // Split along the top-left to bottom-right diagonal: the software
        // renderer then copies the rectangle instead of filling triangles.
        vertices.insert(vertices.end(), c, c + 4);
        int i0 = first + t, i1 = first + (t + 1) % 4, i2 = first + (t + 2) % 4, i3 = first + (t + 3) % 4;
        indices.insert(indices.end(), {i0, i1, i2, i0, i2, i3});
        return;
    }
    double area2 = doubleArea(c[0].position, c[1].position, c[2].position);
    if (!tooBig(area2, texW, texH)) {
        vertices.insert(vertices.end(), c, c + 4);
        indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        return;
    }
    // A big turned image: a grid of smaller quads, mapped exactly as the
    // whole (corners interpolated, the quad is a parallelogram).
    int n = static_cast<int>(std::ceil(std::sqrt(area2 * std::max({texW, texH, 1}) / kSafeAreaTimesTexel * 2)));
    n = std::clamp(n, 2, 64);
    const int stride = n + 1;
    for (int row = 0; row <= n; ++row) {
        float tv = static_cast<float>(row) / n;
        SDL_Vertex left = lerp(c[0], c[3], tv), right = lerp(c[1], c[2], tv);
        for (int col = 0; col <= n; ++col) vertices.push_back(lerp(left, right, static_cast<float>(col) / n));
    }
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            int p = first + row * stride + col;
            indices.insert(indices.end(), {p, p + 1, p + stride + 1, p, p + stride + 1, p + stride});
        }
}

}  // namespace kel::sdl
