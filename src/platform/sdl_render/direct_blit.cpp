#include "platform/sdl_render/direct_blit.h"

#include "platform/sdl_render/quad_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// On x86-64 the texel fetch of turned and scaled quads also has an AVX2 form,
// chosen at run time: the build itself targets every x86-64.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
#define KEL_WIDE_BLITS 1
#include <immintrin.h>
#endif

namespace kel::sdl {
namespace {
// v / 255 for v in 0 .. 255 * 255, exact.
inline uint32_t div255(uint32_t v) { return (v + 1 + (v >> 8)) >> 8; }

// One output pixel: the texel `s` (ARGB) tinted by (mr, mg, mb, ma) and
// blended over `d`. Branch-free, so that rows of it vectorise.
struct Blend {
    uint32_t mr, mg, mb, ma;
    bool keepAlpha;  // the target has an alpha channel of its own
    inline uint32_t over(uint32_t s, uint32_t d) const {
        const uint32_t a = div255((s >> 24) * ma);
        const uint32_t r = div255(((s >> 16) & 0xff) * mr), g = div255(((s >> 8) & 0xff) * mg),
                       b = div255((s & 0xff) * mb);
        const uint32_t keep = 255 - a;
        const uint32_t dr = div255(r * a + ((d >> 16) & 0xff) * keep);
        const uint32_t dg = div255(g * a + ((d >> 8) & 0xff) * keep);
        const uint32_t db = div255(b * a + (d & 0xff) * keep);
        const uint32_t da = keepAlpha ? a + div255((d >> 24) * keep) : d >> 24;
        return (da << 24) | (dr << 16) | (dg << 8) | db;
    }
    inline uint32_t add(uint32_t s, uint32_t d) const {
        const uint32_t a = div255((s >> 24) * ma);
        const uint32_t r = div255(div255(((s >> 16) & 0xff) * mr) * a);
        const uint32_t g = div255(div255(((s >> 8) & 0xff) * mg) * a);
        const uint32_t b = div255(div255((s & 0xff) * mb) * a);
        const uint32_t dr = std::min<uint32_t>(255, ((d >> 16) & 0xff) + r);
        const uint32_t dg = std::min<uint32_t>(255, ((d >> 8) & 0xff) + g);
        const uint32_t db = std::min<uint32_t>(255, (d & 0xff) + b);
        return (d & 0xff000000u) | (dr << 16) | (dg << 8) | db;
    }
};

#if defined(__SSE2__)
// Four pixels at a time in 16-bit lanes (every product of two channels fits).
inline __m128i div255x8(__m128i v) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, _mm_set1_epi16(1)), _mm_srli_epi16(v, 8)), 8);
}
// Two pixels of `s` tinted (alpha too) and blended over two of `d`, all in 16-bit lanes.
template <bool Additive>
inline __m128i blendTwo(__m128i s, __m128i d, __m128i tint, __m128i alphaLane) {
    s = div255x8(_mm_mullo_epi16(s, tint));
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);  // each pixel's alpha, 4 times
    if (Additive) {
        // The alpha lane adds nothing: the target keeps its own.
        const __m128i add = _mm_andnot_si128(alphaLane, div255x8(_mm_mullo_epi16(s, a)));
        return _mm_adds_epu16(d, add);
    }
    // In the alpha lane the source counts as 255: a + d * (255 - a) / 255.
    s = _mm_or_si128(s, _mm_and_si128(alphaLane, _mm_set1_epi16(255)));
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return div255x8(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, keep)));
}
#endif

// Where a run's texels come from, read in order: one call a pixel.
struct ImageRow {  // straight along a row of the image, one texel a pixel
    const uint32_t* at;
    uint32_t operator()() { return *at++; }
};
struct OneTexel {  // a 1 x 1 image: solid colour
    uint32_t texel;
    uint32_t operator()() const { return texel; }
};
struct UprightSteps {  // along one row of the image, 16.16 steps (already unbiased)
    const uint32_t* row;
    int64_t u;
    int64_t du;
    int32_t maxU;
    uint32_t operator()() {
        const uint32_t t = row[std::clamp(static_cast<int32_t>(u >> 16), 0, maxU)];
        u += du;
        return t;
    }
    void skip(int n) { u += static_cast<int64_t>(du) * n; }
};
struct TurnedSteps {  // through the image in both directions
    const uint32_t* pixels;
    ptrdiff_t pitch;
    int64_t u, v;
    int64_t du, dv;
    int32_t maxU, maxV;
    uint32_t operator()() {
        const int32_t tu = std::clamp(static_cast<int32_t>(u >> 16), 0, maxU);
        const int32_t tv = std::clamp(static_cast<int32_t>(v >> 16), 0, maxV);
        u += du, v += dv;
        return pixels[tv * pitch + tu];
    }
    void skip(int n) { u += du * n, v += dv * n; }
};

// A run of texels over a run of output pixels. Texels stepped to are put
// together in a register, not stored and read back: four separate stores
// read as one load would stall.
template <bool Additive, typename Texels>
void blendRun(const Blend& k, Texels next, uint32_t* out, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i tint = _mm_set_epi16(static_cast<short>(k.ma), static_cast<short>(k.mr), static_cast<short>(k.mg),
                                       static_cast<short>(k.mb), static_cast<short>(k.ma), static_cast<short>(k.mr),
                                       static_cast<short>(k.mg), static_cast<short>(k.mb));
    const __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const bool untinted = k.mr == 255 && k.mg == 255 && k.mb == 255 && k.ma == 255;
    for (; i + 4 <= n; i += 4) {
        __m128i s;
        if constexpr (std::is_same_v<Texels, ImageRow>) {
            s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(next.at));
            next.at += 4;
        } else if constexpr (std::is_same_v<Texels, OneTexel>) {
            s = _mm_set1_epi32(static_cast<int>(next.texel));
        } else {
            const uint32_t t0 = next();
            const uint32_t t1 = next();
            const uint32_t t2 = next();
            const uint32_t t3 = next();
            s = _mm_set_epi32(static_cast<int>(t3), static_cast<int>(t2), static_cast<int>(t1), static_cast<int>(t0));
        }
        // Four fully transparent texels (a sprite's margins) change nothing.
        const __m128i alpha = _mm_and_si128(s, alphaBits);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xffff) continue;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        // Four opaque texels, untinted, blend to themselves (a sprite's inside).
        if (!Additive && untinted && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaBits)) == 0xffff) {
            const __m128i px = k.keepAlpha ? s : _mm_or_si128(_mm_andnot_si128(alphaBits, s), _mm_and_si128(alphaBits, d));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), px);
            continue;
        }
        __m128i lo = blendTwo<Additive>(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), tint, alphaLane);
        __m128i hi = blendTwo<Additive>(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), tint, alphaLane);
        __m128i px = _mm_packus_epi16(lo, hi);
        // A target without alpha keeps whatever its alpha byte held.
        if (!k.keepAlpha && !Additive) px = _mm_or_si128(_mm_andnot_si128(alphaBits, px), _mm_and_si128(alphaBits, d));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), px);
    }
#endif
    for (; i < n; ++i) {
        const uint32_t t = next();
        out[i] = Additive ? k.add(t, out[i]) : k.over(t, out[i]);
    }
}

template <typename Texels>
void blendRun(const Blend& k, bool additive, Texels next, uint32_t* out, int n) {
    if (additive) blendRun<true>(k, next, out, n);
    else blendRun<false>(k, next, out, n);
}

#if defined(KEL_WIDE_BLITS)
bool wideAllowed = true;
bool cpuHasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

#define KEL_AVX2 __attribute__((target("avx2")))
KEL_AVX2 inline __m256i div255x16(__m256i v) {
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(v, _mm256_set1_epi16(1)), _mm256_srli_epi16(v, 8)), 8);
}
// blendTwo, four pixels at a time: the same lanes, the same arithmetic.
template <bool Additive>
KEL_AVX2 inline __m256i blendFour(__m256i s, __m256i d, __m256i tint, __m256i alphaLane) {
    s = div255x16(_mm256_mullo_epi16(s, tint));
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xff), 0xff);
    if (Additive) {
        const __m256i add = _mm256_andnot_si256(alphaLane, div255x16(_mm256_mullo_epi16(s, a)));
        return _mm256_adds_epu16(d, add);
    }
    s = _mm256_or_si256(s, _mm256_and_si256(alphaLane, _mm256_set1_epi16(255)));
    const __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    return div255x16(_mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, keep)));
}

// Up to sixteen texels of an image row from `row` on, picked by `off` (0 .. 15).
KEL_AVX2 inline __m256i texelsOfRow(const uint32_t* row, __m256i off, bool sixteen) {
    const __m256i lo = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row)), off);
    if (!sixteen) return lo;
    const __m256i hi = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + 8)), off);
    return _mm256_blendv_epi8(lo, hi, _mm256_cmpgt_epi32(off, _mm256_set1_epi32(7)));
}

// Eight texels lying within sixteen of each other on one image row, or on
// two neighbouring rows (a quad turned a little, at most halved), come from
// a few row loads and shuffles; others from a gather, which costs several
// times as much. Steps are straight, so two lanes bound the texels a group
// reads: `firstLane` the leftmost, `topLane` the topmost.
struct TexelFetch {
    const uint32_t* pixels;
    int32_t pitch, width;
    __m256i rowPitch, firstLane, topLane;
    KEL_AVX2 inline __m256i operator()(__m256i tu, __m256i tv) const {
        const __m256i seven = _mm256_set1_epi32(7);
        const __m256i top = _mm256_permutevar8x32_epi32(tv, topLane);
        const __m256i below = _mm256_cmpgt_epi32(tv, top);  // lanes on the second row
        const __m256i base = _mm256_permutevar8x32_epi32(tu, firstLane);
        const __m256i off = _mm256_sub_epi32(tu, base);
        const int32_t first = _mm256_cvtsi256_si32(base);
        const bool oneRow = _mm256_movemask_epi8(below) == 0;
        const bool twoRows =
            !oneRow && _mm256_movemask_epi8(_mm256_cmpgt_epi32(tv, _mm256_add_epi32(top, _mm256_set1_epi32(1)))) == 0;
        if (oneRow || twoRows) {
            const bool eight = _mm256_movemask_epi8(_mm256_cmpgt_epi32(off, seven)) == 0 && first + 8 <= width;
            if (eight || (_mm256_movemask_epi8(_mm256_cmpgt_epi32(off, _mm256_set1_epi32(15))) == 0 && first + 16 <= width)) {
                const uint32_t* row = pixels + static_cast<ptrdiff_t>(_mm256_cvtsi256_si32(top)) * pitch + first;
                const __m256i upper = texelsOfRow(row, off, !eight);
                if (oneRow) return upper;
                return _mm256_blendv_epi8(upper, texelsOfRow(row + pitch, off, !eight), below);
            }
        }
        const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(tv, rowPitch), tu);
        return _mm256_i32gather_epi32(reinterpret_cast<const int*>(pixels), at, 4);
    }
};

// Eight pixels at a time of a row whose texels step through the image by
// (du, dv) in 16.16 fixed point from (u, v) (unbiased), each clamped to the
// image as TurnedSteps clamps it, fetched by one gather. Returns how many
// pixels it drew: all of them.
template <bool Additive>
KEL_AVX2 int blendSteppedWide(const Blend& k, const uint32_t* pixels, int32_t pitch, int32_t u, int32_t v, int32_t du,
                              int32_t dv, int32_t maxU, int32_t maxV, uint32_t* out, int n) {
    const __m256i tint = _mm256_setr_epi16(
        static_cast<short>(k.mb), static_cast<short>(k.mg), static_cast<short>(k.mr), static_cast<short>(k.ma),
        static_cast<short>(k.mb), static_cast<short>(k.mg), static_cast<short>(k.mr), static_cast<short>(k.ma),
        static_cast<short>(k.mb), static_cast<short>(k.mg), static_cast<short>(k.mr), static_cast<short>(k.ma),
        static_cast<short>(k.mb), static_cast<short>(k.mg), static_cast<short>(k.mr), static_cast<short>(k.ma));
    const __m256i alphaLane = _mm256_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    const bool untinted = k.mr == 255 && k.mg == 255 && k.mb == 255 && k.ma == 255;
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i us = _mm256_add_epi32(_mm256_set1_epi32(u), _mm256_mullo_epi32(lane, _mm256_set1_epi32(du)));
    __m256i vs = _mm256_add_epi32(_mm256_set1_epi32(v), _mm256_mullo_epi32(lane, _mm256_set1_epi32(dv)));
    // Wrapped, not overflowed: a step too long for the lanes never reaches them.
    const auto eightSteps = [](int32_t d) { return static_cast<int32_t>(static_cast<uint32_t>(d) * 8u); };
    const __m256i du8 = _mm256_set1_epi32(eightSteps(du)), dv8 = _mm256_set1_epi32(eightSteps(dv));
    const __m256i hiU = _mm256_set1_epi32(maxU), hiV = _mm256_set1_epi32(maxV), rowPitch = _mm256_set1_epi32(pitch);
    const TexelFetch fetch{pixels, pitch, maxU + 1, rowPitch, du >= 0 ? zero : _mm256_set1_epi32(7),
                           dv >= 0 ? zero : _mm256_set1_epi32(7)};
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i tu = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(us, 16), zero), hiU);
        const __m256i tv = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(vs, 16), zero), hiV);
        us = _mm256_add_epi32(us, du8), vs = _mm256_add_epi32(vs, dv8);
        const __m256i s = fetch(tu, tv);
        const __m256i alpha = _mm256_and_si256(s, alphaBits);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, zero)) == -1) continue;
        __m256i* to = reinterpret_cast<__m256i*>(out + i);
        const __m256i d = _mm256_loadu_si256(to);
        if (!Additive && untinted && _mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, alphaBits)) == -1) {
            const __m256i px =
                k.keepAlpha ? s : _mm256_or_si256(_mm256_andnot_si256(alphaBits, s), _mm256_and_si256(alphaBits, d));
            _mm256_storeu_si256(to, px);
            continue;
        }
        const __m256i lo = blendFour<Additive>(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), tint, alphaLane);
        const __m256i hi = blendFour<Additive>(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), tint, alphaLane);
        __m256i px = _mm256_packus_epi16(lo, hi);
        if (!k.keepAlpha && !Additive)
            px = _mm256_or_si256(_mm256_andnot_si256(alphaBits, px), _mm256_and_si256(alphaBits, d));
        _mm256_storeu_si256(to, px);
    }
    if (i < n) {
        // The last one to seven pixels, masked: the lanes past the row read
        // clamped texels (inside the image) and write nothing.
        const __m256i live = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), lane);
        const __m256i tu = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(us, 16), zero), hiU);
        const __m256i tv = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(vs, 16), zero), hiV);
        const __m256i s = fetch(tu, tv);
        int* to = reinterpret_cast<int*>(out + i);
        const __m256i d = _mm256_maskload_epi32(to, live);
        const __m256i lo = blendFour<Additive>(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), tint, alphaLane);
        const __m256i hi = blendFour<Additive>(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), tint, alphaLane);
        __m256i px = _mm256_packus_epi16(lo, hi);
        if (!k.keepAlpha && !Additive)
            px = _mm256_or_si256(_mm256_andnot_si256(alphaBits, px), _mm256_and_si256(alphaBits, d));
        _mm256_maskstore_epi32(to, live, px);
    }
    return n;
}
#undef KEL_AVX2
#endif

// Draws a row whose texels step through the image from (u, v) by (du, dv)
// (16.16, unbiased): the wide form where the CPU has it and the steps fit
// its 32-bit lanes, the rest with `next`, the portable steps.
template <typename Steps>
void blendStepped(const Blend& k, bool additive, const TexelSource& src, int64_t u, int64_t v, int32_t du, int32_t dv,
                  uint32_t* out, int n, Steps next) {
    int done = 0;
#if defined(KEL_WIDE_BLITS)
    const auto fits = [](int64_t x) { return x > INT32_MIN / 2 && x < INT32_MAX / 2; };
    const int64_t last = n - 1;
    if (wideAllowed && n >= 1 && cpuHasAvx2() && fits(u) && fits(v) && fits(u + last * du) && fits(v + last * dv) &&
        static_cast<int64_t>(src.height) * src.pitch < INT32_MAX / 2) {
        const auto narrow = [](int64_t x) { return static_cast<int32_t>(x); };
        done = additive ? blendSteppedWide<true>(k, src.pixels, src.pitch, narrow(u), narrow(v), du, dv, src.width - 1,
                                                 src.height - 1, out, n)
                        : blendSteppedWide<false>(k, src.pixels, src.pitch, narrow(u), narrow(v), du, dv, src.width - 1,
                                                  src.height - 1, out, n);
        if (done == n) return;
        next.skip(done);
    }
#endif
    blendRun(k, additive, next, out + done, n - done);
}

// Half-plane of one edge, as the range of x a row's pixel centres may take.
struct Edge {
    double ax, ay, c;  // inside where ax * x + ay * y + c >= 0
};
}  // namespace

TexelCoverage coverageOf(const uint32_t* pixels, int w, int h, int pitch) {
    TexelCoverage k;
    int uMin = w, uMax = -1, vMin = h, vMax = -1, sumMin = w + h, sumMax = -1, diffMin = w, diffMax = -h;
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = pixels + static_cast<ptrdiff_t>(y) * pitch;
        for (int x = 0; x < w; ++x) {
            if ((row[x] >> 24) == 0) continue;
            uMin = std::min(uMin, x), uMax = std::max(uMax, x), vMin = std::min(vMin, y), vMax = std::max(vMax, y);
            sumMin = std::min(sumMin, x + y), sumMax = std::max(sumMax, x + y);
            diffMin = std::min(diffMin, x - y), diffMax = std::max(diffMax, x - y);
        }
    }
    if (uMax < 0) return k;
    // The texel at (x, y) is the square x..x+1 by y..y+1.
    k.empty = false;
    k.uMin = static_cast<float>(uMin), k.uMax = static_cast<float>(uMax + 1);
    k.vMin = static_cast<float>(vMin), k.vMax = static_cast<float>(vMax + 1);
    k.sumMin = static_cast<float>(sumMin), k.sumMax = static_cast<float>(sumMax + 2);
    k.diffMin = static_cast<float>(diffMin - 1), k.diffMax = static_cast<float>(diffMax + 1);
    return k;
}

void allowWideBlits(bool on) {
#if defined(KEL_WIDE_BLITS)
    wideAllowed = on;
#else
    (void)on;
#endif
}

bool directBlitTarget(const SDL_Surface* s) {
    if (!s || !s->format || s->format->BytesPerPixel != 4) return false;
    const Uint32 f = s->format->format;
    return f == SDL_PIXELFORMAT_RGB888 || f == SDL_PIXELFORMAT_ARGB8888;
}

bool directBlit(SDL_Surface* target, const TexelSource& src, const SDL_Vertex c[4], bool additive) {
    if (!src.pixels || src.width <= 0 || src.height <= 0) return true;
    if (src.coverage && src.coverage->empty) return true;  // nothing visible to draw
    const SDL_FPoint p0 = c[0].position, p1 = c[1].position, p3 = c[3].position;
    // The affine map from output pixels to texels, from corners 0, 1 and 3.
    const double ex = p1.x - p0.x, ey = p1.y - p0.y, fx = p3.x - p0.x, fy = p3.y - p0.y;
    const double det = ex * fy - ey * fx;
    if (std::fabs(det) < 1e-9) return true;  // no area
    const SDL_FPoint p2 = c[2].position;
    if (std::fabs(p0.x + ex + fx - p2.x) > 0.5 || std::fabs(p0.y + ey + fy - p2.y) > 0.5) return false;
    // (s, t) in 0..1 along edges e and f for a point; then the image coordinates.
    const double sx = fy / det, sy = -fx / det, tx = -ey / det, ty = ex / det;
    const double u0 = c[0].tex_coord.x, du_s = c[1].tex_coord.x - u0, du_t = c[3].tex_coord.x - u0;
    const double v0 = c[0].tex_coord.y, dv_s = c[1].tex_coord.y - v0, dv_t = c[3].tex_coord.y - v0;
    // Texels per output pixel along x, and the texel at output (0, 0).
    const double dsdx = sx, dtdx = tx, dsdy = sy, dtdy = ty;
    const double uPerX = (du_s * dsdx + du_t * dtdx) * src.width, vPerX = (dv_s * dsdx + dv_t * dtdx) * src.height;
    const double uPerY = (du_s * dsdy + du_t * dtdy) * src.width, vPerY = (dv_s * dsdy + dv_t * dtdy) * src.height;
    const double s0 = -(p0.x * sx + p0.y * sy), t0 = -(p0.x * tx + p0.y * ty);
    const double uAt0 = (u0 + du_s * s0 + du_t * t0) * src.width, vAt0 = (v0 + dv_s * s0 + dv_t * t0) * src.height;

    // The four edges as half-planes (the inside is where s and t lie in 0..1),
    // then the image's visible part, where it is known.
    Edge edges[12] = {{sx, sy, s0}, {-sx, -sy, 1 - s0}, {tx, ty, t0}, {-tx, -ty, 1 - t0}};
    int edgeCount = 4;
    if (const TexelCoverage* k = src.coverage) {
        // Bounds on texel coordinates, widened a little so that rounding in
        // the steps below never drops a visible texel.
        constexpr double kSlack = 1.0 / 64;
        auto bound = [&](double perX, double perY, double at0, double lo, double hi) {
            edges[edgeCount++] = {perX, perY, at0 - (lo - kSlack)};
            edges[edgeCount++] = {-perX, -perY, (hi + kSlack) - at0};
        };
        bound(uPerX, uPerY, uAt0, k->uMin, k->uMax);
        bound(vPerX, vPerY, vAt0, k->vMin, k->vMax);
        bound(uPerX + vPerX, uPerY + vPerY, uAt0 + vAt0, k->sumMin, k->sumMax);
        bound(uPerX - vPerX, uPerY - vPerY, uAt0 - vAt0, k->diffMin, k->diffMax);
    }
    float minX = c[0].position.x, maxX = minX, minY = c[0].position.y, maxY = minY;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, c[i].position.x), maxX = std::max(maxX, c[i].position.x);
        minY = std::min(minY, c[i].position.y), maxY = std::max(maxY, c[i].position.y);
    }
    const SDL_Rect& clip = target->clip_rect;
    const int yBegin = std::max(clip.y, static_cast<int>(std::floor(minY)));
    const int yEnd = std::min(clip.y + clip.h, static_cast<int>(std::ceil(maxY)));
    const int xClipBegin = std::max(clip.x, static_cast<int>(std::floor(minX)));
    const int xClipEnd = std::min(clip.x + clip.w, static_cast<int>(std::ceil(maxX)));
    if (yBegin >= yEnd || xClipBegin >= xClipEnd) return true;

    const uint32_t mr = c[0].color.r, mg = c[0].color.g, mb = c[0].color.b, ma = c[0].color.a;
    const int pitch = target->pitch / 4;
    auto* rows = static_cast<uint32_t*>(target->pixels);
    const bool keepAlpha = target->format->format == SDL_PIXELFORMAT_ARGB8888;

    // A quad thinner than a texel in 16384 (a particle shrunk to nothing)
    // covers no pixel centre worth the fixed-point steps: nothing to draw.
    constexpr double kMaxTexelsPerPixel = 16384.0;
    if (!(std::fabs(uPerX) < kMaxTexelsPerPixel && std::fabs(vPerX) < kMaxTexelsPerPixel &&
          std::fabs(uPerY) < kMaxTexelsPerPixel && std::fabs(vPerY) < kMaxTexelsPerPixel))
        return true;
    // Texel coordinates step in 16.16 fixed point along a row.
    constexpr double kOne = 65536.0;
    const auto fixedStep = [&](double perX) { return static_cast<int32_t>(std::lround(perX * kOne)); };
    const int32_t duFixed = fixedStep(uPerX), dvFixed = fixedStep(vPerX);
    const int32_t maxU = src.width - 1, maxV = src.height - 1;
    const Blend blend{mr, mg, mb, ma, keepAlpha};
    // Every edge bounds a row's pixel centres from one side, by a line in y:
    // x >= slope * cy + at (or <=). Edges along a row bound the rows instead.
    struct Bound {
        double slope, at;
    };
    Bound lower[12], upper[12];
    int lowerCount = 0, upperCount = 0, quadLowerCount = 0;
    int rowBegin = yBegin, rowEnd = yEnd;
    for (int k = 0; k < edgeCount; ++k) {
        if (k == 4) quadLowerCount = lowerCount;  // the quad's own edges come first
        const Edge& e = edges[k];
        if (std::fabs(e.ax) > 1e-12) {
            (e.ax > 0 ? lower[lowerCount++] : upper[upperCount++]) = {-e.ay / e.ax, -e.c / e.ax};
        } else if (std::fabs(e.ay) > 1e-12) {
            // ay * cy + c >= 0 for cy = y + 0.5.
            const double edgeY = -e.c / e.ay - 0.5;
            if (!(std::fabs(edgeY) < 1e6)) {
                if ((e.ay > 0) == (edgeY > 0)) return true;  // every row is outside
            } else if (e.ay > 0) {
                rowBegin = std::max(rowBegin, static_cast<int>(std::ceil(edgeY)));
            } else {
                rowEnd = std::min(rowEnd, static_cast<int>(std::floor(edgeY)) + 1);
            }
        } else if (e.c < 0) {
            return true;  // no point is inside
        }
    }
    if (edgeCount == 4) quadLowerCount = lowerCount;
    // lo - 0.5 >= xClipBegin >= 0: truncation floors.
    const auto firstAtOrAfter = [](double x) {
        const auto i = static_cast<int>(x);
        return i < x ? i + 1 : i;
    };
    // Texel steps count from the quad's row start on the whole surface, not
    // on the clip, so that a clipped redraw picks every texel as a whole one.
    const int xSurfaceBegin = std::max(0, static_cast<int>(std::floor(minX)));
    for (int y = rowBegin; y < rowEnd; ++y) {
        const double cy = y + 0.5;
        double lo = xSurfaceBegin + 0.5, hi = xClipEnd - 0.5;
        for (int k = 0; k < quadLowerCount; ++k) lo = std::max(lo, lower[k].slope * cy + lower[k].at);
        // Where the quad's own row starts: texel steps count from there, so
        // that skipping the image's margins leaves every texel choice as it was.
        const int xQuadBegin = firstAtOrAfter(lo - 0.5);
        lo = std::max(lo, xClipBegin + 0.5);
        for (int k = quadLowerCount; k < lowerCount; ++k) lo = std::max(lo, lower[k].slope * cy + lower[k].at);
        for (int k = 0; k < upperCount; ++k) hi = std::min(hi, upper[k].slope * cy + upper[k].at);
        if (!(lo <= hi)) continue;
        const int xBegin = firstAtOrAfter(lo - 0.5), xEnd = static_cast<int>(hi - 0.5) + 1;
        if (xBegin >= xEnd) continue;
        uint32_t* out = rows + static_cast<ptrdiff_t>(y) * pitch;
        // Biased by 2^14 whole texels so that truncation floors.
        constexpr double kBias = 16384.0;
        // Positive once biased (the pixel is inside the quad): truncation floors.
        int64_t u = static_cast<int64_t>((uAt0 + uPerX * (xQuadBegin + 0.5) + uPerY * cy + kBias) * kOne) +
                    static_cast<int64_t>(duFixed) * (xBegin - xQuadBegin);
        int64_t v = static_cast<int64_t>((vAt0 + vPerX * (xQuadBegin + 0.5) + vPerY * cy + kBias) * kOne) +
                    static_cast<int64_t>(dvFixed) * (xBegin - xQuadBegin);
        constexpr int64_t kBiasFixed = static_cast<int64_t>(kBias) << 16;
        if (duFixed == 65536 && dvFixed == 0) {
            // Upright at the image's size: one texel row, one texel per pixel.
            const int32_t tv = std::clamp(static_cast<int32_t>((v - kBiasFixed) >> 16), 0, maxV);
            int32_t tu = static_cast<int32_t>((u - kBiasFixed) >> 16);
            int x0 = xBegin, x1 = xEnd;
            if (tu < 0) x0 -= tu, tu = 0;  // outside the image: nothing to read
            x1 = std::min(x1, x0 + (maxU + 1 - tu));
            if (x0 < x1) {
                blendRun(blend, additive, ImageRow{src.pixels + static_cast<ptrdiff_t>(tv) * src.pitch + tu}, out + x0,
                         x1 - x0);
            }
            continue;
        }
        if (src.width == 1 && src.height == 1) {
            // A solid colour (a fade's black, a coloured layer): no texel to step to.
            blendRun(blend, additive, OneTexel{src.pixels[0]}, out + xBegin, xEnd - xBegin);
        } else if (dvFixed == 0) {
            // Upright, scaled: one texel row.
            const int32_t tv = std::clamp(static_cast<int32_t>((v - kBiasFixed) >> 16), 0, maxV);
            const UprightSteps texels{src.pixels + static_cast<ptrdiff_t>(tv) * src.pitch, u - kBiasFixed, duFixed, maxU};
            blendStepped(blend, additive, src, u - kBiasFixed, static_cast<int64_t>(tv) << 16, duFixed, 0, out + xBegin,
                         xEnd - xBegin, texels);
        } else {
            const TurnedSteps texels{src.pixels, src.pitch, u - kBiasFixed, v - kBiasFixed, duFixed, dvFixed, maxU, maxV};
            blendStepped(blend, additive, src, u - kBiasFixed, v - kBiasFixed, duFixed, dvFixed, out + xBegin,
                         xEnd - xBegin, texels);
        }
    }
    return true;
}

namespace {
// The texels SDL reads and the pixels it writes for an upright rectangle
// copied at its own size, computed as it does: `from` (in the image) and
// `shown` (on the target, clipped) of one size. False if the quad is not
// such a copy; true with an empty `shown` if it misses the target.
bool ownSizeRectangle(const SDL_Surface* target, const TexelSource& src, const SDL_Vertex c[4], SDL_Rect& from,
                      SDL_Rect& shown) {
    if (!src.pixels || !copiedAsRectangle(c)) return false;
    const int t = topLeftCorner(c);
    const SDL_Vertex &a = c[t], &b = c[(t + 2) % 4];
    from = {static_cast<int>(a.tex_coord.x * src.width), static_cast<int>(a.tex_coord.y * src.height), 0, 0};
    from.w = static_cast<int>(b.tex_coord.x * src.width - from.x);
    from.h = static_cast<int>(b.tex_coord.y * src.height - from.y);
    const int w = static_cast<int>(b.position.x - a.position.x), h = static_cast<int>(b.position.y - a.position.y);
    if (from.w != w || from.h != h || w <= 0 || h <= 0) return false;  // scaled or flipped
    if (from.x < 0 || from.y < 0 || from.x + w > src.width || from.y + h > src.height) return false;
    SDL_Rect to{static_cast<int>(a.position.x), static_cast<int>(a.position.y), w, h};
    if (!SDL_IntersectRect(&to, &target->clip_rect, &shown)) {
        shown = {0, 0, 0, 0};
        return true;  // off the output
    }
    from.x += shown.x - to.x, from.y += shown.y - to.y;
    from.w = shown.w, from.h = shown.h;
    return true;
}

uint32_t* targetRow(SDL_Surface* target, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + static_cast<ptrdiff_t>(y) * target->pitch);
}

// SDL's source-over of one ARGB texel on a 32-bit pixel, as its software
// blitter rounds it: untouched under no alpha, replaced under full alpha,
// else each channel (alpha counted as 255) a * s / 256 + (255 - a) * d / 256,
// each product truncated on its own.
inline uint32_t sdlOver(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    const uint32_t keep = 255 - a;
    const uint32_t r = ((((s >> 16) & 0xff) * a) >> 8) + ((((d >> 16) & 0xff) * keep) >> 8);
    const uint32_t g = ((((s >> 8) & 0xff) * a) >> 8) + ((((d >> 8) & 0xff) * keep) >> 8);
    const uint32_t b = (((s & 0xff) * a) >> 8) + (((d & 0xff) * keep) >> 8);
    const uint32_t da = ((255 * a) >> 8) + (((d >> 24) * keep) >> 8);
    return (da << 24) | (r << 16) | (g << 8) | b;
}

void sdlOverRun(const uint32_t* in, uint32_t* out, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i alphaAs255 = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i all255 = _mm_set1_epi16(255);
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i alpha = _mm_and_si128(s, alphaBits);
        const __m128i none = _mm_cmpeq_epi32(alpha, zero), full = _mm_cmpeq_epi32(alpha, alphaBits);
        const int noneMask = _mm_movemask_epi8(none), fullMask = _mm_movemask_epi8(full);
        if (noneMask == 0xffff) continue;
        if (fullMask == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        auto two = [&](__m128i s16, __m128i d16) {
            const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xff), 0xff);
            const __m128i keep = _mm_sub_epi16(all255, a);
            const __m128i from = _mm_srli_epi16(_mm_mullo_epi16(_mm_or_si128(s16, alphaAs255), a), 8);
            return _mm_add_epi16(from, _mm_srli_epi16(_mm_mullo_epi16(d16, keep), 8));
        };
        __m128i px = _mm_packus_epi16(two(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                      two(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
        px = _mm_or_si128(_mm_andnot_si128(_mm_or_si128(none, full), px),
                          _mm_or_si128(_mm_and_si128(none, d), _mm_and_si128(full, s)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), px);
    }
#endif
    for (; i < n; ++i) out[i] = sdlOver(in[i], out[i]);
}
}  // namespace

bool copiedAtOwnSize(const SDL_Vertex c[4], int w, int h) {
    static const uint32_t kAny = 0;
    SDL_Surface none{};
    none.clip_rect = {0, 0, 0, 0};
    SDL_Rect from, shown;
    return ownSizeRectangle(&none, TexelSource{&kAny, w, h, w}, c, from, shown);
}

bool directCopy(SDL_Surface* target, const TexelSource& src, const SDL_Vertex c[4]) {
    SDL_Rect from, shown;
    if (!ownSizeRectangle(target, src, c, from, shown)) return false;
    for (int y = 0; y < shown.h; ++y) {
        uint32_t* out = targetRow(target, shown.y + y) + shown.x;
        const uint32_t* in = src.pixels + static_cast<ptrdiff_t>(from.y + y) * src.pitch + from.x;
        std::memcpy(out, in, static_cast<size_t>(shown.w) * 4);
    }
    return true;
}

TexelRuns runsOf(const uint32_t* pixels, int w, int h, int pitch) {
    // Shorter than this, a copied run or a skipped gap costs more as a run of its own.
    constexpr int32_t kShortest = 8;
    TexelRuns k;
    k.width = std::max(w, 0), k.height = std::max(h, 0);
    k.rowStart.reserve(static_cast<size_t>(k.height) + 1);
    k.rowStart.push_back(0);
    enum Kind : uint8_t { Opaque = TexelRuns::Opaque, Blend = TexelRuns::Blend, Clear };
    struct Raw {
        int32_t begin, end;
        Kind kind;
    };
    std::vector<Raw> raw;
    for (int y = 0; y < k.height; ++y) {
        const uint32_t* row = pixels + static_cast<ptrdiff_t>(y) * pitch;
        raw.clear();
        for (int32_t x = 0; x < w;) {
            const uint32_t a0 = row[x] >> 24;
            const Kind kind = a0 == 0 ? Clear : a0 == 255 ? Opaque : Blend;
            int32_t end = x + 1;
            while (end < w) {
                const uint32_t a = row[end] >> 24;
                if ((a == 0 ? Clear : a == 255 ? Opaque : Blend) != kind) break;
                ++end;
            }
            // A short opaque run is blended: a texel of full alpha blends to itself.
            const Kind as = kind == Opaque && end - x < kShortest ? Blend : kind;
            if (!raw.empty() && raw.back().kind == as) raw.back().end = end;
            else raw.push_back({x, end, as});
            x = end;
        }
        // A short gap between blended runs is blended too: no alpha leaves the pixel as it was.
        for (const Raw& r : raw) {
            const size_t i = static_cast<size_t>(&r - raw.data());
            Kind kind = r.kind;
            if (kind == Clear && r.end - r.begin < kShortest && i > 0 && i + 1 < raw.size() &&
                raw[i - 1].kind == Blend && raw[i + 1].kind == Blend)
                kind = Blend;
            if (kind == Clear) continue;
            if (k.runs.size() > k.rowStart.back() && k.runs.back().kind == static_cast<TexelRuns::Kind>(kind) &&
                k.runs.back().end == r.begin)
                k.runs.back().end = r.end;
            else
                k.runs.push_back({r.begin, r.end, static_cast<TexelRuns::Kind>(kind)});
        }
        k.rowStart.push_back(static_cast<uint32_t>(k.runs.size()));
    }
    return k;
}

bool directSpans(SDL_Surface* target, const TexelSource& src, const TexelRuns& runs, const SDL_Vertex c[4]) {
    if (runs.width != src.width || runs.height != src.height) return false;
    SDL_Rect from, shown;
    if (!ownSizeRectangle(target, src, c, from, shown)) return false;
    const int32_t left = from.x, right = from.x + from.w;
    for (int y = 0; y < shown.h; ++y) {
        const int ty = from.y + y;
        uint32_t* out = targetRow(target, shown.y + y) + shown.x;  // texel `left` lands here
        const uint32_t* in = src.pixels + static_cast<ptrdiff_t>(ty) * src.pitch;
        const TexelRuns::Run* r = runs.runs.data() + runs.rowStart[static_cast<size_t>(ty)];
        const TexelRuns::Run* rEnd = runs.runs.data() + runs.rowStart[static_cast<size_t>(ty) + 1];
        for (; r != rEnd && r->begin < right; ++r) {
            const int32_t b = std::max(r->begin, left), e = std::min(r->end, right);
            if (b >= e) continue;
            if (r->kind == TexelRuns::Opaque) std::memcpy(out + (b - left), in + b, static_cast<size_t>(e - b) * 4);
            else sdlOverRun(in + b, out + (b - left), e - b);
        }
    }
    return true;
}

}  // namespace kel::sdl
