#include "platform/sdl_render/scene_snapshot.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kel::sdl {
namespace {
// v / 255 for v in 0 .. 255 * 255, exact.
inline uint32_t div255(uint32_t v) { return (v + 1 + (v >> 8)) >> 8; }

// The pixel centres (x + 0.5, y + 0.5) inside a triangle, row by row: calls
// row(y, xBegin, xEnd) for every row of `bounds` the triangle covers. Points
// on an edge count as inside, so triangles sharing an edge leave no gap.
template <typename Row>
void forEachSpan(const SDL_Rect& bounds, SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, Row&& row) {
    const double area = (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                        (static_cast<double>(c.x) - a.x) * (static_cast<double>(b.y) - a.y);
    if (!(std::fabs(area) > 1e-9)) return;  // no area, or not a number
    const double sign = area > 0 ? 1 : -1;
    const SDL_FPoint p[3] = {a, b, c};
    struct Edge {
        double ax, ay, c;  // inside where ax * x + ay * y + c >= 0
    } edges[3];
    for (int i = 0; i < 3; ++i) {
        const SDL_FPoint& from = p[i];
        const SDL_FPoint& to = p[(i + 1) % 3];
        const double ax = -sign * (static_cast<double>(to.y) - from.y);
        const double ay = sign * (static_cast<double>(to.x) - from.x);
        edges[i] = {ax, ay, -(ax * from.x + ay * from.y)};
    }
    const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    constexpr float kFar = 1e6f;  // beyond any output: a degenerate corner
    if (!(minX > -kFar && maxX < kFar && minY > -kFar && maxY < kFar)) return;
    const int yBegin = std::max(bounds.y, static_cast<int>(std::floor(minY)));
    const int yEnd = std::min(bounds.y + bounds.h, static_cast<int>(std::ceil(maxY)));
    const int xLimitBegin = std::max(bounds.x, static_cast<int>(std::floor(minX)));
    const int xLimitEnd = std::min(bounds.x + bounds.w, static_cast<int>(std::ceil(maxX)));
    if (xLimitBegin >= xLimitEnd) return;
    // Each edge bounds a row's pixel centres from one side by a line in y
    // (x >= slope * cy + at, or <=); an edge along a row bounds the rows.
    struct Bound {
        double slope, at;
    } lower[3], upper[3];
    int lowerCount = 0, upperCount = 0, rowBegin = yBegin, rowEnd = yEnd;
    for (const Edge& e : edges) {
        if (std::fabs(e.ax) > 1e-12) {
            (e.ax > 0 ? lower[lowerCount++] : upper[upperCount++]) = {-e.ay / e.ax, -e.c / e.ax};
        } else if (std::fabs(e.ay) > 1e-12) {
            const double edgeY = -e.c / e.ay - 0.5;  // ay * (y + 0.5) + c >= 0
            if (e.ay > 0) rowBegin = std::max(rowBegin, static_cast<int>(std::ceil(std::min(edgeY, 1e6))));
            else rowEnd = std::min(rowEnd, static_cast<int>(std::floor(std::max(edgeY, -1e6))) + 1);
        }
    }
    for (int y = rowBegin; y < rowEnd; ++y) {
        const double cy = y + 0.5;
        double lo = xLimitBegin + 0.5, hi = xLimitEnd - 0.5;
        for (int k = 0; k < lowerCount; ++k) lo = std::max(lo, lower[k].slope * cy + lower[k].at);
        for (int k = 0; k < upperCount; ++k) hi = std::min(hi, upper[k].slope * cy + upper[k].at);
        if (!(lo <= hi)) continue;
        // lo - 0.5 >= bounds.x >= 0: truncation floors.
        const auto first = static_cast<int>(lo - 0.5);
        const int xBegin = first < lo - 0.5 ? first + 1 : first, xEnd = static_cast<int>(hi - 0.5) + 1;
        if (xBegin < xEnd) row(y, xBegin, xEnd);
    }
}

// The part of the target both surfaces have, within the target's clip.
SDL_Rect sharedArea(const SDL_Surface* target, const SDL_Surface* snapshot) {
    SDL_Rect r = target->clip_rect;
    r.w = std::min(r.x + r.w, snapshot->w) - r.x;
    r.h = std::min(r.y + r.h, snapshot->h) - r.y;
    return r;
}

bool usable(const SDL_Surface* target, const SDL_Surface* snapshot) {
    return target && snapshot && target->format && snapshot->format && target->format->BytesPerPixel == 4 &&
           snapshot->format->BytesPerPixel == 4 && target->pixels && snapshot->pixels;
}

// One row of a shaded triangle: texel coordinates and shade in 16.16 fixed
// point at its first pixel, and their steps from pixel to pixel.
struct Span {
    uint32_t* out;
    int n;
    int64_t u, v, shade;
    int64_t du, dv, dshade;
};

template <bool Shaded>
void drawSpan(Span s, const uint8_t* texels, int texPitch, int32_t maxU, int32_t maxV) {
    for (int i = 0; i < s.n; ++i, s.u += s.du, s.v += s.dv, s.shade += s.dshade) {
        const int32_t tu = std::clamp(static_cast<int32_t>(s.u >> 16), 0, maxU);
        const int32_t tv = std::clamp(static_cast<int32_t>(s.v >> 16), 0, maxV);
        const uint32_t texel = reinterpret_cast<const uint32_t*>(texels + static_cast<ptrdiff_t>(tv) * texPitch)[tu];
        if (!Shaded) {
            s.out[i] = texel;
            continue;
        }
        const auto k = static_cast<uint32_t>(std::clamp<int64_t>(s.shade >> 16, 0, 255));
        const uint32_t r = div255(((texel >> 16) & 0xff) * k), g = div255(((texel >> 8) & 0xff) * k),
                       b = div255((texel & 0xff) * k);
        s.out[i] = (texel & 0xff000000u) | (r << 16) | (g << 8) | b;
    }
}

uint32_t* rowOf(SDL_Surface* s, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
}
const uint32_t* rowOf(const SDL_Surface* s, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                             static_cast<ptrdiff_t>(y) * s->pitch);
}
}  // namespace

SceneSnapshot::~SceneSnapshot() { release(); }

void SceneSnapshot::release() {
    if (copy_) SDL_FreeSurface(copy_);
    copy_ = nullptr;
}

bool SceneSnapshot::take(const SDL_Surface* from) {
    if (!from || !from->format || from->format->BytesPerPixel != 4 || !from->pixels) {
        release();
        return false;
    }
    if (!copy_ || copy_->w != from->w || copy_->h != from->h || copy_->format->format != from->format->format) {
        release();
        copy_ = SDL_CreateRGBSurfaceWithFormat(0, from->w, from->h, 32, from->format->format);
        if (!copy_) return false;
    }
    const size_t rowBytes = static_cast<size_t>(from->w) * 4;
    for (int y = 0; y < from->h; ++y) std::memcpy(rowOf(copy_, y), rowOf(from, y), rowBytes);
    return true;
}

void copyTriangle(SDL_Surface* target, const SDL_Surface* snapshot, SDL_FPoint a, SDL_FPoint b, SDL_FPoint c) {
    if (!usable(target, snapshot)) return;
    forEachSpan(sharedArea(target, snapshot), a, b, c, [&](int y, int x0, int x1) {
        std::memcpy(rowOf(target, y) + x0, rowOf(snapshot, y) + x0, static_cast<size_t>(x1 - x0) * 4);
    });
}

void drawShadedTriangle(SDL_Surface* target, const SDL_Surface* snapshot, const ShadedCorner& a, const ShadedCorner& b,
                        const ShadedCorner& c) {
    if (!usable(target, snapshot)) return;
    // Texel coordinates and shade are affine over the triangle: their values
    // at the output's origin and their steps along x and y.
    const double x0 = a.at.x, y0 = a.at.y;
    const double e1x = b.at.x - x0, e1y = b.at.y - y0, e2x = c.at.x - x0, e2y = c.at.y - y0;
    const double area = e1x * e2y - e2x * e1y;
    if (!(std::fabs(area) > 1e-9)) return;
    struct Plane {
        double atOrigin, perX, perY;
    };
    auto plane = [&](double va, double vb, double vc) {
        const double d1 = vb - va, d2 = vc - va;
        const double perX = (d1 * e2y - d2 * e1y) / area, perY = (d2 * e1x - d1 * e2x) / area;
        return Plane{va - perX * x0 - perY * y0, perX, perY};
    };
    const int w = snapshot->w, h = snapshot->h;
    const Plane u = plane(a.u * w, b.u * w, c.u * w), v = plane(a.v * h, b.v * h, c.v * h);
    const Plane s = plane(a.shade, b.shade, c.shade);
    // A piece squeezed to a sliver steps through texels too fast for the
    // fixed-point steps below; it covers next to nothing anyway.
    constexpr double kMaxStep = 16384.0;
    if (!(std::fabs(u.perX) < kMaxStep && std::fabs(v.perX) < kMaxStep && std::fabs(u.perY) < kMaxStep &&
          std::fabs(v.perY) < kMaxStep))
        return;
    constexpr double kOne = 65536.0, kBias = 16384.0;  // 16.16 fixed point, biased so truncation floors
    constexpr int64_t kBiasFixed = static_cast<int64_t>(kBias) << 16;
    const auto step = [&](double perX) { return static_cast<int64_t>(std::llround(perX * kOne)); };
    const int64_t du = step(u.perX), dv = step(v.perX), ds = step(s.perX);
    const bool unshaded = a.shade == 255 && b.shade == 255 && c.shade == 255;
    const int32_t maxU = w - 1, maxV = h - 1;
    const auto* texels = static_cast<const uint8_t*>(snapshot->pixels);
    const int texPitch = snapshot->pitch;
    forEachSpan(sharedArea(target, snapshot), a.at, b.at, c.at, [&](int y, int xBegin, int xEnd) {
        const double cx = xBegin + 0.5, cy = y + 0.5;
        // Positive once biased (texel coordinates inside the page, a shade
        // plus a half): truncation floors; a shade a hair below zero clamps.
        auto fixedAt = [&](const Plane& p, double bias) {
            return static_cast<int64_t>((p.atOrigin + p.perX * cx + p.perY * cy + bias) * kOne);
        };
        Span span{rowOf(target, y) + xBegin, xEnd - xBegin, fixedAt(u, kBias) - kBiasFixed,
                  fixedAt(v, kBias) - kBiasFixed, fixedAt(s, 0.5), du, dv, ds};
        if (unshaded) drawSpan<false>(span, texels, texPitch, maxU, maxV);
        else drawSpan<true>(span, texels, texPitch, maxU, maxV);
    });
}

}  // namespace kel::sdl
