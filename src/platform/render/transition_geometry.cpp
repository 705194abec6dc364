#include "platform/render/transition_geometry.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kel::render {
namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kTurn = 2 * kPi;

float clamp01(float p) { return std::clamp(p, 0.0f, 1.0f); }

// Where a ray from the centre at `angle` (clockwise from twelve o'clock)
// leaves the output rectangle.
Vec2 edgePoint(float angle, float w, float h) {
    float dx = std::sin(angle), dy = -std::cos(angle);
    float hw = w / 2, hh = h / 2;
    float t = 1e30f;
    if (std::fabs(dx) > 1e-6f) t = std::min(t, hw / std::fabs(dx));
    if (std::fabs(dy) > 1e-6f) t = std::min(t, hh / std::fabs(dy));
    return {hw + dx * t, hh + dy * t};
}

// The page's axis is tilted so that the bottom-right corner lifts first.
Vec2 curlNormal() {
    float nx = 1.0f, ny = 0.35f;
    float len = std::sqrt(nx * nx + ny * ny);
    return {nx / len, ny / len};
}

float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
}  // namespace

FadeLook fadeLook(float progress) {
    float p = clamp01(progress);
    if (p < 0.5f) return {false, p * 2};
    return {true, (1 - p) * 2};
}

float moveInShift(float progress) {
    float rest = 1 - clamp01(progress);
    return rest * rest;
}

void radialRemainder(float progress, float w, float h, std::vector<Vec2>& fan) {
    fan.clear();
    float p = clamp01(progress);
    if (p >= 1) return;
    float swept = p * kTurn;
    // Corners by their clockwise angle from twelve o'clock.
    float a = std::atan2(w / 2, h / 2);
    const float cornerAngle[4] = {a, kPi - a, kPi + a, kTurn - a};
    const Vec2 corner[4] = {{w, 0}, {w, h}, {0, h}, {0, 0}};
    fan.push_back({w / 2, h / 2});
    fan.push_back(edgePoint(swept, w, h));
    for (int i = 0; i < 4; ++i)
        if (cornerAngle[i] > swept) fan.push_back(corner[i]);
    fan.push_back({w / 2, 0});
}

PageCurl pageCurlAt(float progress, float w, float h) {
    PageCurl c;
    c.normal = curlNormal();
    c.radius = std::max(w, h) * 0.06f;
    // From touching the far corner (nothing lifted) to the whole page,
    // cylinder included, rolled away past the near corner.
    float farthest = dot({w, h}, c.normal);
    float nearest = 0;
    float p = clamp01(progress);
    c.axis = farthest + (nearest - c.radius - 1 - farthest) * p;
    return c;
}

CurledPoint curlPoint(Vec2 flat, const PageCurl& c) {
    float d = dot(flat, c.normal) - c.axis;
    if (d <= 0) return {flat, 1.0f, false};
    float along, light;
    bool back;
    float halfRound = kPi * c.radius;
    if (d < halfRound) {
        float theta = d / c.radius;
        along = c.radius * std::sin(theta);
        back = theta > kPi / 2;
        // Darker where the paper turns away from the light.
        light = back ? 0.62f + 0.18f * (theta - kPi / 2) / (kPi / 2) : 1.0f - 0.35f * (1 - std::cos(theta));
    } else {
        along = -(d - halfRound);
        back = true;
        light = 0.8f;
    }
    float shift = d - along;
    return {{flat.x - c.normal.x * shift, flat.y - c.normal.y * shift}, light, back};
}

void pageFlatPart(const PageCurl& curl, float w, float h, std::vector<Vec2>& polygon) {
    polygon.clear();
    // The page's outline cut by the axis: corners on the flat side stay, and
    // an edge crossing the axis adds the point where it crosses.
    const Vec2 corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 a = corners[i], b = corners[(i + 1) % 4];
        const float da = dot(a, curl.normal) - curl.axis, db = dot(b, curl.normal) - curl.axis;
        if (da <= 0) polygon.push_back(a);
        if ((da <= 0) != (db <= 0)) {
            const float t = da / (da - db);
            polygon.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
    }
}

void PageCurlMesh::build(int w, int h) {
    if (w == w_ && h == h_ && !indices_.empty()) return;
    w_ = w;
    h_ = h;
    // Cells in order of their distance along the normal: the farther a cell
    // is from the axis, the higher it lies once curled.
    Vec2 n = curlNormal();
    std::vector<int> cells(kColumns * kRows);
    std::iota(cells.begin(), cells.end(), 0);
    auto centreDot = [&](int cell) {
        float cx = (cell % kColumns + 0.5f) / kColumns * w, cy = (cell / kColumns + 0.5f) / kRows * h;
        return dot({cx, cy}, n);
    };
    std::stable_sort(cells.begin(), cells.end(), [&](int a, int b) { return centreDot(a) < centreDot(b); });
    indices_.clear();
    const int stride = kColumns + 1;
    for (int cell : cells) {
        int col = cell % kColumns, row = cell / kColumns;
        int tl = row * stride + col, tr = tl + 1, bl = tl + stride, br = bl + 1;
        indices_.insert(indices_.end(), {tl, tr, br, tl, br, bl});
    }
}

void PageCurlMesh::update(float progress, std::vector<CurlVertex>& out) const {
    PageCurl curl = pageCurlAt(progress, static_cast<float>(w_), static_cast<float>(h_));
    out.resize((kColumns + 1) * (kRows + 1));
    for (int row = 0; row <= kRows; ++row)
        for (int col = 0; col <= kColumns; ++col) {
            // Grid lines on whole pixels: a software rasteriser leaves hairline
            // gaps between cells whose shared edge falls between pixels.
            float x = std::round(static_cast<float>(col) * w_ / kColumns);
            float y = std::round(static_cast<float>(row) * h_ / kRows);
            float u = w_ > 0 ? x / w_ : 0, v = h_ > 0 ? y / h_ : 0;
            CurledPoint cp = curlPoint({x, y}, curl);
            auto shade = static_cast<uint8_t>(std::lround(std::clamp(cp.light, 0.0f, 1.0f) * 255));
            const bool flat = dot({x, y}, curl.normal) <= curl.axis;
            out[row * (kColumns + 1) + col] = {cp.pos, shade, u, v, flat};
        }
}

}  // namespace kel::render
