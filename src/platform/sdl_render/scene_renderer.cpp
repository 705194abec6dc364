#include "platform/sdl_render/scene_renderer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <optional>

#include "engine/director.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/node.h"
#include "platform/sdl_render/direct_blit.h"
#include "platform/sdl_render/quad_geometry.h"
#include "platform/sdl_render/scaled_copies.h"

namespace kel::sdl {

using render::fadeLook;
using render::FadeLook;
using render::moveInShift;
using render::radialRemainder;

// Lives in an engine image's texture slot. `owner` tells which renderer made
// the texture, so a second renderer (or one made after the first is gone)
// makes its own instead of using a stale one.
struct TextureSlot {
    SDL_Texture* texture = nullptr;
    uint64_t owner = 0;
    bool opaque = false;  // every pixel's alpha is 255
    ScaledCopies scaled;  // software renderer only
    std::optional<TexelCoverage> coverage;  // software renderer only: where its visible texels lie
    std::optional<TexelRuns> runs;          // software renderer only: once drawn untinted at its size
    // The corners of the coverage grown by a texel on every side (texel
    // units): what a damaged frame takes as the most the picture can touch.
    std::array<Vec2, 24> outline{};
    int outlineCorners = 0;
    void release() {
        scaled.clear();
        if (texture) SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    ~TextureSlot() { release(); }
};

namespace {
std::atomic<uint64_t> g_nextSerial{1};

SDL_Color vertexColor(const DrawQuad& q) { return {q.r, q.g, q.b, q.a}; }

// The quad's bounding box on the output, in pixels (the rasteriser visits about that many).
double clippedBoxArea(const SDL_Vertex c[4], int w, int h) {
    float x0 = c[0].position.x, x1 = x0, y0 = c[0].position.y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].position.x), x1 = std::max(x1, c[i].position.x);
        y0 = std::min(y0, c[i].position.y), y1 = std::max(y1, c[i].position.y);
    }
    x0 = std::max(x0, 0.0f), y0 = std::max(y0, 0.0f);
    x1 = std::min(x1, static_cast<float>(w)), y1 = std::min(y1, static_cast<float>(h));
    return x1 > x0 && y1 > y0 ? static_cast<double>(x1 - x0) * (y1 - y0) : 0.0;
}

// The corners of a coverage octagon grown by a texel on every side (a texel
// of smoothing: SDL's, or a scaled copy's): where two of its eight edges
// meet inside all eight. Returns how many were written.
int outlineOf(const TexelCoverage& k, std::array<Vec2, 24>& out) {
    const double lo[4] = {k.uMin - 1.0, k.vMin - 1.0, k.sumMin - 2.0, k.diffMin - 2.0};
    const double hi[4] = {k.uMax + 1.0, k.vMax + 1.0, k.sumMax + 2.0, k.diffMax + 2.0};
    const double dirU[4] = {1, 0, 1, 1}, dirV[4] = {0, 1, 1, -1};  // u, v, u + v, u - v
    int n = 0;
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            for (double va : {lo[a], hi[a]})
                for (double vb : {lo[b], hi[b]}) {
                    const double d = dirU[a] * dirV[b] - dirV[a] * dirU[b];
                    const double u = (va * dirV[b] - vb * dirV[a]) / d, v = (dirU[a] * vb - dirU[b] * va) / d;
                    bool inside = true;
                    for (int c = 0; c < 4 && inside; ++c) {
                        const double along = dirU[c] * u + dirV[c] * v;
                        inside = along >= lo[c] - 1e-6 && along <= hi[c] + 1e-6;
                    }
                    const Vec2 at{static_cast<float>(u), static_cast<float>(v)};
                    // Where three edges meet, one corner comes out of each pair of them.
                    bool seen = false;
                    for (int i = 0; i < n && !seen; ++i) {
                        const Vec2 earlier = out[static_cast<size_t>(i)];
                        seen = earlier.x == at.x && earlier.y == at.y;
                    }
                    if (inside && !seen && n < static_cast<int>(out.size())) out[static_cast<size_t>(n++)] = at;
                }
    return n;
}
}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : renderer_(renderer), surface_(surface), serial_(g_nextSerial++) {
    SDL_RendererInfo info;
    // SDL's software blitters have their fast (MMX) source-over path only
    // between surfaces of one channel order, and every window framebuffer
    // and scene copy here is xRGB/ARGB; GL takes the images' own RGBA bytes.
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    if (software_) textureFormat_ = SDL_PIXELFORMAT_ARGB8888;
}

SceneRenderer::~SceneRenderer() {
    // The images outlive us in the engine's cache; take our textures back
    // while the SDL renderer that owns them still exists.
    for (auto& weak : made_)
        if (auto slot = weak.lock()) slot->release();
    for (SDL_Texture*& t : sceneTextures_)
        if (t) SDL_DestroyTexture(t);
    if (white_) SDL_DestroyTexture(white_);
}

SDL_Texture* SceneRenderer::whiteTexture() {
    if (white_) return white_;
    white_ = SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_STATIC, 1, 1);  // white in any order
    if (white_) {
        const uint32_t pixel = 0xffffffffu;
        SDL_UpdateTexture(white_, nullptr, &pixel, 4);
    }
    return white_;
}

SDL_Texture* SceneRenderer::textureFor(const Image& image) {
    if (auto* slot = static_cast<TextureSlot*>(image.texture.get()); slot && slot->owner == serial_ && slot->texture)
        return slot->texture;
    if (image.width <= 0 || image.height <= 0) return nullptr;
    if (image.rgba.empty() && !ImageCache::instance().reloadPixels(image)) return nullptr;
    if (image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) return nullptr;
    // A software texture is a surface in memory either way; streaming ones
    // can be read back for their scaled copies.
    SDL_Texture* tex = SDL_CreateTexture(renderer_, textureFormat_,
                                         software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                         image.width, image.height);
    if (!tex) {
        kel::log("renderer: cannot make a texture for \"%s\": %s", image.name.c_str(), SDL_GetError());
        return nullptr;
    }
    const int pitch = image.width * 4;
    bool opaque = true;
    for (size_t i = 3; i < image.rgba.size() && opaque; i += 4) opaque = image.rgba[i] == 255;
    void* pixels = nullptr;
    int texPitch = 0;
    std::optional<TexelCoverage> coverage;
    if (textureFormat_ == SDL_PIXELFORMAT_RGBA32) {
        SDL_UpdateTexture(tex, nullptr, image.rgba.data(), pitch);
    } else if (SDL_LockTexture(tex, nullptr, &pixels, &texPitch) == 0) {
        SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), pitch, textureFormat_,
                          pixels, texPitch);
        if (textureFormat_ == SDL_PIXELFORMAT_ARGB8888)
            coverage = coverageOf(static_cast<const uint32_t*>(pixels), image.width, image.height, texPitch / 4);
        SDL_UnlockTexture(tex);
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    image.dropPixelsIfReloadable();  // the texture is the copy now
    ++stats_.texturesMade;
    auto slot = std::make_shared<TextureSlot>();
    slot->texture = tex;
    slot->owner = serial_;
    slot->opaque = opaque;
    slot->coverage = coverage;
    if (coverage && !coverage->empty) slot->outlineCorners = outlineOf(*coverage, slot->outline);
    // Images come and go with scenes; forget the textures that went with them.
    if (made_.size() >= pruneAt_) {
        std::erase_if(made_, [](const std::weak_ptr<TextureSlot>& w) { return w.expired(); });
        pruneAt_ = std::max<size_t>(64, made_.size() * 2);
    }
    made_.push_back(slot);
    image.texture = slot;
    return tex;
}

void SceneRenderer::placeFrame(int x, int y, int w, int h) {
    frameX_ = x, frameY_ = y, frameW_ = w, frameH_ = h;
}

void SceneRenderer::updateOutputSize() {
    SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
    const Size design = Director::instance().winSize();
    const auto ow = static_cast<float>(outW_), oh = static_cast<float>(outH_);
    mapping_ = frameW_ > 0 && frameH_ > 0
                   ? render::FrameMapping::at(static_cast<float>(frameX_), static_cast<float>(frameY_),
                                              static_cast<float>(frameW_), static_cast<float>(frameH_), ow, oh,
                                              design)
                   : render::FrameMapping::wholeOutput(ow, oh, design);
}

void SceneRenderer::flushBatch(const Batch& b) {
    int vertexCount = static_cast<int>(vertices_.size()) - b.firstVertex;
    int indexCount = static_cast<int>(indices_.size()) - b.firstIndex;
    if (indexCount == 0) return;
    const SDL_BlendMode mode = b.mode;
    if (b.texture) SDL_SetTextureBlendMode(b.texture, mode);
    else SDL_SetRenderDrawBlendMode(renderer_, mode);
    const SDL_Vertex* v = &vertices_[static_cast<size_t>(b.firstVertex)];
    const int* i = &indices_[static_cast<size_t>(b.firstIndex)];
    SDL_RenderGeometry(renderer_, b.texture, v, vertexCount, i, indexCount);
    ++stats_.drawCalls;
    if (recording_) recording_->push_back({b.texture, mode, {v, v + vertexCount}, {i, i + indexCount}});
}

bool SceneRenderer::placeQuad(const DrawQuad& q, Vec2 offset, SDL_Vertex corners[4]) const {
    if (q.a == 0) return false;  // leaves no trace
    const SDL_Color c = vertexColor(q);
    for (int k = 0; k < 4; ++k) {
        Vec2 p = mapping_.toPixels(q.corners[k] + offset);
        corners[k].position = {p.x, p.y};
        corners[k].color = c;
        corners[k].tex_coord = {q.u[k], q.v[k]};
    }
    return !quadOutside(corners, outW_, outH_);
}

SDL_Texture* SceneRenderer::sourceOf(const DrawQuad& q, SDL_Vertex corners[4], int& texW, int& texH, bool& textured) {
    // Solid quads use a white texture: every path then honours the blend
    // mode (SDL's software rectangle fill would always blend normally).
    SDL_Texture* tex = q.image ? textureFor(*q.image) : nullptr;
    textured = tex != nullptr;
    texW = textured ? q.image->width : 1, texH = textured ? q.image->height : 1;
    if (textured && software_) tex = scaledCopyFor(*q.image, tex, corners, texW, texH);
    return tex;
}

void SceneRenderer::drawQuads(const std::vector<DrawQuad>& quads, Vec2 offset) {
    updateOutputSize();
    vertices_.clear();
    indices_.clear();
    SDL_Surface* direct = directTarget();
    // Runs of quads with one texture and blend mode become one call.
    Batch batch;
    bool open = false;
    for (const DrawQuad& q : quads) {
        SDL_Vertex corners[4];
        int texW = 1, texH = 1;
        bool textured = false;
        if (!placeQuad(q, offset, corners)) continue;
        stats_.blendedPixels += clippedBoxArea(corners, outW_, outH_);
        SDL_Texture* tex = sourceOf(q, corners, texW, texH, textured);
        if (direct && wantsDirect(q, textured ? tex : nullptr, corners)) {
            clearNow();
            if (open) {  // the quads before this one lie under it
                flushBatch(batch);
                open = false;
            }
            if (blitDirect(direct, q, textured ? tex : nullptr, corners)) {
                ++stats_.quads;
                continue;
            }
        }
        if (!tex) tex = whiteTexture();
        // An opaque image drawn untinted covers what lies under it: a plain
        // copy, the cheapest path of every renderer, draws the same pixels.
        const bool plainCopy = textured && q.r == 255 && q.g == 255 && q.b == 255 && q.a == 255 && opaque(*q.image);
        const SDL_BlendMode mode =
            q.additive ? SDL_BLENDMODE_ADD : (plainCopy && !q.additive ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        if (clearOwed_) {
            // Only where the clear is a pass over memory: a GPU clears for next to nothing.
            if (software_ && mode == SDL_BLENDMODE_NONE && rectangleCopyCovers(corners, outW_, outH_)) clearOwed_ = false;
            else clearNow();
        }
        if (direct && mode == SDL_BLENDMODE_NONE && copyDirect(direct, tex, corners, open ? &batch : nullptr)) {
            open = false;
            ++stats_.quads;
            continue;
        }
        const bool untinted = q.r == 255 && q.g == 255 && q.b == 255 && q.a == 255;
        if (direct && textured && untinted && mode == SDL_BLENDMODE_BLEND &&
            spanDirect(direct, *q.image, tex, corners, open ? &batch : nullptr)) {
            open = false;
            ++stats_.quads;
            continue;
        }
        if (open && (tex != batch.texture || mode != batch.mode)) {
            flushBatch(batch);
            open = false;
        }
        if (!open) {
            batch = {tex, mode, static_cast<int>(vertices_.size()), static_cast<int>(indices_.size())};
            open = true;
        }
        appendQuad(corners, texW, texH, batch.firstVertex, vertices_, indices_);
        ++stats_.quads;
    }
    if (open) flushBatch(batch);
}

bool SceneRenderer::opaque(const Image& image) {
    const auto* slot = static_cast<const TextureSlot*>(image.texture.get());
    return slot && slot->opaque;
}

SDL_Texture* SceneRenderer::scaledCopyFor(const Image& image, SDL_Texture* tex, SDL_Vertex corners[4], int& texW,
                                          int& texH) {
    SDL_Rect src;
    int w = 0, h = 0;
    if (!scaledRectangleCopy(corners, texW, texH, src, w, h)) return tex;
    auto* slot = static_cast<TextureSlot*>(image.texture.get());
    SDL_Texture* copy = slot->scaled.find(renderer_, tex, src, w, h, frame_);
    if (!copy) return tex;
    useWholeTexture(corners);
    texW = w, texH = h;
    ++stats_.scaledCopies;
    return copy;
}

SDL_Surface* SceneRenderer::directTarget() const {
    if (!software_ || SDL_GetRenderTarget(renderer_)) return nullptr;
    SDL_Surface* s = surface_;
    if (!s)
        if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) s = SDL_GetWindowSurface(window);
    return directBlitTarget(s) ? s : nullptr;
}

bool SceneRenderer::wantsDirect(const DrawQuad& q, SDL_Texture* tex, const SDL_Vertex c[4]) {
    // Plain copies of whole rectangles are SDL's fast path; keep them there.
    const bool tinted = q.r != 255 || q.g != 255 || q.b != 255 || q.a != 255;
    if (!tinted && copiedAsRectangle(c)) return false;
    if (!tex) return true;
    Uint32 format = 0;
    int access = 0;
    return SDL_QueryTexture(tex, &format, &access, nullptr, nullptr) == 0 && format == SDL_PIXELFORMAT_ARGB8888 &&
           access == SDL_TEXTUREACCESS_STREAMING;
}

bool SceneRenderer::blitDirect(SDL_Surface* target, const DrawQuad& q, SDL_Texture* tex, const SDL_Vertex c[4]) {
    // What SDL still has queued lies under this quad: it goes first (a
    // flush with nothing queued costs nothing).
    SDL_RenderFlush(renderer_);
    static const uint32_t kWhite = 0xffffffffu;
    TexelSource src{&kWhite, 1, 1, 1};
    void* pixels = nullptr;
    int pitch = 0;
    if (tex) {
        if (SDL_QueryTexture(tex, nullptr, nullptr, &src.width, &src.height) != 0 ||
            SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0)
            return false;
        src.pixels = static_cast<const uint32_t*>(pixels);
        src.pitch = pitch / 4;
        // What is known of the image's margins holds for its own texture, not for a scaled copy.
        if (const auto* slot = q.image ? static_cast<const TextureSlot*>(q.image->texture.get()) : nullptr;
            slot && slot->texture == tex && slot->coverage)
            src.coverage = &*slot->coverage;
    }
    const bool drawn = directBlit(target, src, c, q.additive);
    if (tex) SDL_UnlockTexture(tex);
    if (drawn) ++stats_.directQuads;
    return drawn;
}

bool SceneRenderer::copyDirect(SDL_Surface* target, SDL_Texture* tex, const SDL_Vertex c[4], const Batch* open) {
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    // SDL copies between two surfaces of one channel order with memcpy too;
    // it is the window's xRGB that sends it through a pixel-by-pixel loop.
    if (SDL_QueryTexture(tex, &format, &access, &w, &h) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
        access != SDL_TEXTUREACCESS_STREAMING)
        return false;
    if (open) flushBatch(*open);  // the quads before this one lie under it
    SDL_RenderFlush(renderer_);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) return false;
    const TexelSource src{static_cast<const uint32_t*>(pixels), w, h, pitch / 4};
    const bool drawn = directCopy(target, src, c);
    SDL_UnlockTexture(tex);
    if (drawn) ++stats_.directCopies;
    return drawn;
}

bool SceneRenderer::spanDirect(SDL_Surface* target, const Image& image, SDL_Texture* tex, const SDL_Vertex c[4],
                               const Batch* open) {
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    // Anything else stays where it was, in SDL's batch: what SDL draws of a
    // scaled rectangle depends on what it is batched with.
    if (SDL_QueryTexture(tex, &format, &access, &w, &h) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
        access != SDL_TEXTUREACCESS_STREAMING || !copiedAtOwnSize(c, w, h))
        return false;
    auto* slot = static_cast<TextureSlot*>(image.texture.get());
    if (!slot) return false;
    if (open) flushBatch(*open);  // the quads before this one lie under it
    SDL_RenderFlush(renderer_);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) return false;
    const TexelSource src{static_cast<const uint32_t*>(pixels), w, h, pitch / 4};
    const TexelRuns* runs = nullptr;
    if (tex == slot->texture) {
        if (!slot->runs) slot->runs = runsOf(src.pixels, w, h, src.pitch);
        runs = &*slot->runs;
    } else {
        runs = slot->scaled.runsOf(tex, src.pixels, src.pitch);
    }
    const bool drawn = runs && directSpans(target, src, *runs, c);
    SDL_UnlockTexture(tex);
    if (drawn) ++stats_.spanQuads;
    return drawn;
}

void SceneRenderer::dropIdleScaledCopies() {
    // Every couple of seconds: a copy no frame has drawn for a second goes.
    constexpr uint64_t kEvery = 120, kIdle = 60;
    if (!software_ || frame_ % kEvery != 0) return;
    for (auto& weak : made_)
        if (auto slot = weak.lock()) slot->scaled.dropUnusedSince(frame_ - kIdle);
}

void SceneRenderer::listTree(const Node* root) {
    quads_.clear();
    updateOutputSize();
    if (!root) return;
    if (auto* scene = dynamic_cast<const Scene*>(root); scene && mapping_.showsBeyondFrame())
        appendBackdrop(*scene, {{0, 0}, {mapping_.designW, mapping_.designH}}, mapping_.visibleDesign(), quads_);
    appendDrawList(root, quads_);
}

void SceneRenderer::drawTree(const Node* root, Vec2 offset) {
    if (!root) return;
    listTree(root);
    drawQuads(quads_, offset);
}

void SceneRenderer::trackDamage(bool on) {
    trackDamage_ = on;
    last_.valid = false;
}

namespace {
int64_t areaOf(const SDL_Rect& r) { return static_cast<int64_t>(r.w) * r.h; }

SDL_Rect unionOf(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

int64_t overlapOf(const SDL_Rect& a, const SDL_Rect& b) {
    const int w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const int h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? static_cast<int64_t>(w) * h : 0;
}

// Joins damage rectangles while a join wastes little, and always while more
// than `most` are left (each is a pass over the scene's quads), the least
// wasteful join first. Each rectangle keeps the pixels it really stands for
// (its parts' areas, less their overlaps as far as known), so that joins
// never snowball: two moving things far apart stay two rectangles.
// `scratch` is reused from frame to frame.
void mergeRects(std::vector<SDL_Rect>& rects, size_t most, std::vector<int64_t>& scratch) {
    const size_t n = rects.size();
    if (n < 2) return;
    scratch.assign(n + 2 * n * n, 0);
    int64_t* covered = scratch.data();  // -1 once joined into another
    // What joining i and j (i < j) would waste, and stand for.
    int64_t* waste = covered + n;
    int64_t* together = waste + n * n;
    for (size_t i = 0; i < n; ++i) covered[i] = areaOf(rects[i]);
    auto gone = [&](size_t i) { return covered[i] < 0; };
    auto price = [&](size_t i, size_t j) {
        const int64_t t = std::max<int64_t>(covered[i] + covered[j] - overlapOf(rects[i], rects[j]), 0);
        together[i * n + j] = t;
        waste[i * n + j] = areaOf(unionOf(rects[i], rects[j])) - t;
    };
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) price(i, j);
    for (size_t left = n; left > 1; --left) {
        size_t bestI = 0, bestJ = 0;
        int64_t best = -1;
        for (size_t i = 0; i < n; ++i) {
            if (gone(i)) continue;
            for (size_t j = i + 1; j < n; ++j)
                if (!gone(j) && (best < 0 || waste[i * n + j] < best)) best = waste[i * n + j], bestI = i, bestJ = j;
        }
        const int64_t joined = together[bestI * n + bestJ];
        // Together when the union wastes little: each pass costs a walk of every quad.
        if (left <= most && best > joined / 4 + 64 * 64) break;
        rects[bestI] = unionOf(rects[bestI], rects[bestJ]);
        covered[bestI] = joined;
        covered[bestJ] = -1;
        for (size_t k = 0; k < n; ++k)
            if (k != bestI && !gone(k)) price(std::min(k, bestI), std::max(k, bestI));
    }
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i)
        if (!gone(i)) rects[kept++] = rects[i];
    rects.resize(kept);
}
}  // namespace

SDL_Rect SceneRenderer::damageBox(const DrawQuad& q, SDL_Texture* source, bool narrow) const {
    SDL_FPoint p[4];
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (int k = 0; k < 4; ++k) {
        const Vec2 at = mapping_.toPixels(q.corners[k]);
        p[k] = {at.x, at.y};
        if (k == 0) x0 = x1 = at.x, y0 = y1 = at.y;
        x0 = std::min(x0, at.x), x1 = std::max(x1, at.x), y0 = std::min(y0, at.y), y1 = std::max(y1, at.y);
    }
    // A quad changes nothing where its picture's texels are all clear: a
    // turning button is round, a logo's corners are empty. Only the box
    // round the visible texels (grown by a texel) counts then, and a pixel
    // more from a scaled copy, whose own texel is a pixel.
    const auto* slot = q.image ? static_cast<const TextureSlot*>(q.image->texture.get()) : nullptr;
    int slack = 1;
    if (narrow && slot && slot->owner == serial_ && slot->texture && slot->coverage) {
        slack = source == slot->texture ? 1 : 2;
        const TexelCoverage& k = *slot->coverage;
        if (k.empty) return {0, 0, 0, 0};
        const double w = q.image->width, h = q.image->height;
        const double t0u = q.u[0] * w, t0v = q.v[0] * h;
        const double au = q.u[1] * w - t0u, av = q.v[1] * h - t0v, bu = q.u[3] * w - t0u, bv = q.v[3] * h - t0v;
        const double det = au * bv - av * bu;
        if (std::fabs(det) > 1e-9) {
            // Texel (u, v) lies at p0 + s (p1 - p0) + t (p3 - p0) for the s, t that reach it from corner 0.
            auto toPixel = [&](double u, double v) {
                const double du = u - t0u, dv = v - t0v;
                const double sAt = (du * bv - dv * bu) / det, tAt = (au * dv - av * du) / det;
                return SDL_FPoint{static_cast<float>(p[0].x + sAt * (p[1].x - p[0].x) + tAt * (p[3].x - p[0].x)),
                                  static_cast<float>(p[0].y + sAt * (p[1].y - p[0].y) + tAt * (p[3].y - p[0].y))};
            };
            float ox0 = 0, ox1 = 0, oy0 = 0, oy1 = 0;
            bool any = false;
            for (int c = 0; c < slot->outlineCorners; ++c) {
                const Vec2 t = slot->outline[static_cast<size_t>(c)];
                const SDL_FPoint at = toPixel(t.x, t.y);
                if (!any) ox0 = ox1 = at.x, oy0 = oy1 = at.y, any = true;
                ox0 = std::min(ox0, at.x), ox1 = std::max(ox1, at.x);
                oy0 = std::min(oy0, at.y), oy1 = std::max(oy1, at.y);
            }
            if (any) x0 = std::max(x0, ox0), x1 = std::min(x1, ox1), y0 = std::max(y0, oy0), y1 = std::min(y1, oy1);
            if (x1 < x0 || y1 < y0) return {0, 0, 0, 0};
        }
    }
    // A pixel of slack on every side: the rasterisers round edges their own ways.
    SDL_Rect r{static_cast<int>(std::floor(x0)) - slack, static_cast<int>(std::floor(y0)) - slack, 0, 0};
    r.w = static_cast<int>(std::ceil(x1)) + slack - r.x, r.h = static_cast<int>(std::ceil(y1)) + slack - r.y;
    const SDL_Rect whole{0, 0, outW_, outH_};
    SDL_Rect shown;
    return SDL_IntersectRect(&r, &whole, &shown) ? shown : SDL_Rect{0, 0, 0, 0};
}

void SceneRenderer::damageBoxes(const std::vector<DrawQuad>& quads, const std::vector<SDL_Texture*>& sources,
                                std::vector<SDL_Rect>& out, std::vector<SDL_Rect>* uncut) {
    out.clear();
    if (uncut) uncut->clear();
    for (size_t i = 0; i < quads.size(); ++i) {
        const DrawQuad& q = quads[i];
        SDL_Texture* source = sources[i];
        // SDL's own stretch of a picture (its first frame at a new size)
        // picks other texels when a clip cuts it: such a quad is redrawn
        // whole or not at all, so its box is whole too.
        bool cutsCleanly = true;
        SDL_Vertex corners[4];
        if (uncut && q.image && source && placeQuad(q, {}, corners)) {
            const auto* slot = static_cast<const TextureSlot*>(q.image->texture.get());
            if (slot && source == slot->texture)
                cutsCleanly =
                    wantsDirect(q, source, corners) || copiedAtOwnSize(corners, q.image->width, q.image->height);
        }
        out.push_back(damageBox(q, source, cutsCleanly));
        if (!cutsCleanly) uncut->push_back(out.back());
    }
}

void SceneRenderer::rememberFrame() {
    last_.valid = true;
    last_.surface = directTarget();
    last_.outW = outW_, last_.outH = outH_;
    last_.frameX = frameX_, last_.frameY = frameY_, last_.frameW = frameW_, last_.frameH = frameH_;
    last_.quads = quads_;
    last_.images.clear();
    for (const DrawQuad& q : quads_) last_.images.push_back(q.image ? q.image->serial : 0);
    sourcesOf(quads_, last_.sources);
    damageBoxes(last_.quads, last_.sources, last_.boxes, nullptr);
}

void SceneRenderer::sourcesOf(const std::vector<DrawQuad>& quads, std::vector<SDL_Texture*>& out) {
    // Asked again in the same frame, the scaled copies answer as they did;
    // the frame's figures count what is drawn, not what is asked.
    const int counted = stats_.scaledCopies;
    out.clear();
    for (const DrawQuad& q : quads) {
        SDL_Vertex corners[4];
        int texW = 1, texH = 1;
        bool textured = false;
        out.push_back(placeQuad(q, {}, corners) ? sourceOf(q, corners, texW, texH, textured) : nullptr);
    }
    stats_.scaledCopies = counted;
}

bool SceneRenderer::drawDamaged(const Node* root) {
    SDL_Surface* target = directTarget();
    if (!target) return false;  // a GPU, or a render target: whole frames
    listTree(root);
    images_.clear();
    for (const DrawQuad& q : quads_) images_.push_back(q.image ? q.image->serial : 0);
    // What each quad is drawn from: a picture's first frame at a new size
    // comes from SDL's own stretch, the next ones from a scaled copy.
    sourcesOf(quads_, sources_);
    if (!target || !last_.valid || target != last_.surface || outW_ != last_.outW || outH_ != last_.outH ||
        frameX_ != last_.frameX || frameY_ != last_.frameY || frameW_ != last_.frameW || frameH_ != last_.frameH)
        return false;
    // The quads that differ: side by side when as many are drawn, else
    // what lies between the common start and the common end.
    const std::vector<DrawQuad>&was = last_.quads, &now = quads_;
    auto same = [&](size_t i, size_t j) {
        return last_.images[i] == images_[j] && last_.sources[i] == sources_[j] && samePlacementAndTint(was[i], now[j]);
    };
    size_t head = 0, tail = 0;
    const size_t shorter = std::min(was.size(), now.size());
    while (head < shorter && same(head, head)) ++head;
    while (tail < shorter - head && same(was.size() - 1 - tail, now.size() - 1 - tail)) ++tail;
    damage_.clear();
    damageBoxes(quads_, sources_, boxes_, &uncut_);
    // Where the quad was and where it is: its visible texels' boxes, then and now.
    auto addBox = [&](const SDL_Rect& r) {
        if (r.w > 0 && r.h > 0) damage_.push_back(r);
    };
    if (was.size() == now.size()) {
        for (size_t i = head; i < now.size() - tail; ++i)
            if (!same(i, i)) addBox(last_.boxes[i]), addBox(boxes_[i]);
    } else {
        for (size_t i = head; i < was.size() - tail; ++i) addBox(last_.boxes[i]);
        for (size_t i = head; i < now.size() - tail; ++i) addBox(boxes_[i]);
    }
    constexpr size_t kMostPasses = 4, kMostToMerge = 32;
    if (damage_.size() > kMostToMerge) {  // a burst of particles: one box round them all
        for (size_t i = 1; i < damage_.size(); ++i) SDL_UnionRect(&damage_[0], &damage_[i], &damage_[0]);
        damage_.resize(1);
    }
    mergeRects(damage_, kMostPasses, mergeScratch_);
    // A rectangle that cuts a quad which must be drawn whole takes all of it.
    for (bool grown = true; grown;) {
        grown = false;
        for (SDL_Rect& r : damage_)
            for (const SDL_Rect& b : uncut_) {
                SDL_Rect both, u;
                if (!SDL_IntersectRect(&r, &b, &both) || (both.w == b.w && both.h == b.h)) continue;
                SDL_UnionRect(&r, &b, &u);
                r = u;
                grown = true;
            }
        if (grown) mergeRects(damage_, kMostPasses, mergeScratch_);
    }
    int64_t area = 0;
    for (const SDL_Rect& r : damage_) area += static_cast<int64_t>(r.w) * r.h;
    // Past half the output, the passes cost more than one whole frame.
    if (area * 2 > static_cast<int64_t>(outW_) * outH_) return false;
    for (const SDL_Rect& r : damage_) {
        // SDL's clip for what it draws, the surface's for what our own blits draw.
        SDL_RenderSetClipRect(renderer_, &r);
        SDL_SetClipRect(target, &r);
        // The frame's clear, owed as in a whole frame: the backdrop's copy
        // over the rectangle makes it needless.
        clearing_ = &r;
        clearLater();
        drawQuads(quads_);
        clearNow();
        clearing_ = nullptr;
        SDL_RenderFlush(renderer_);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetClipRect(target, nullptr);
    std::swap(last_.quads, quads_);
    std::swap(last_.images, images_);
    std::swap(last_.sources, sources_);
    std::swap(last_.boxes, boxes_);
    damageWhole_ = false;
    return true;
}

void SceneRenderer::clearNow() {
    if (!clearOwed_) return;
    clearOwed_ = false;
    if (SDL_Surface* target = clearing_ ? directTarget() : nullptr) {
        // SDL's own clear would not keep to the clip.
        SDL_FillRect(target, clearing_, SDL_MapRGBA(target->format, 0, 0, 0, 255));
        return;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

void SceneRenderer::fillBlack(uint8_t alpha) {
    if (alpha == 0) return;
    clearNow();
    // SDL's software fill blends through its generic code: our blit is faster.
    if (SDL_Surface* direct = directTarget()) {
        DrawQuad q;
        q.r = q.g = q.b = 0;
        q.a = alpha;
        const float w = static_cast<float>(outW_), h = static_cast<float>(outH_);
        const SDL_FPoint at[4] = {{0, h}, {w, h}, {w, 0}, {0, 0}};
        SDL_Vertex corners[4];
        for (int k = 0; k < 4; ++k) corners[k] = {at[k], {0, 0, 0, alpha}, {q.u[k], q.v[k]}};
        if (blitDirect(direct, q, nullptr, corners)) return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, alpha);
    SDL_RenderFillRect(renderer_, nullptr);
}

void SceneRenderer::drawFrame() {
    ++frame_;
    dropIdleScaledCopies();
    drawThisFrame();
}

void SceneRenderer::redrawFrame() {
    last_.valid = false;
    drawThisFrame();
}

void SceneRenderer::drawThisFrame() {
    updateOutputSize();
    stats_ = {};
    Director& director = Director::instance();
    const bool transition = director.inTransition() && director.transition().type != Transition::None;
    damageWhole_ = true;
    if (trackDamage_ && !transition && drawDamaged(director.runningScene())) {
        if (stats_.texturesMade > 0) returnFreeMemory();
        return;
    }
    clearLater();
    if (transition) drawTransition();
    else drawTree(director.runningScene());
    clearNow();  // nothing was drawn over all of it
    if (!trackDamage_ || transition || !director.runningScene() || !directTarget()) last_.valid = false;
    else rememberFrame();
    // The pixels just uploaded were freed between blocks still in use; give
    // those pages back now rather than keep them for the rest of the scene.
    if (stats_.texturesMade > 0) returnFreeMemory();
}

void SceneRenderer::drawTransition() {
    const TransitionState& t = Director::instance().transition();
    switch (t.type) {
        case Transition::Fade: drawFade(t); break;
        case Transition::RadialCW: drawRadial(t); break;
        case Transition::PageTurn: drawPageTurn(t); break;
        case Transition::MoveInR: drawMoveIn(t); break;
        case Transition::None: drawTree(t.incoming); break;
    }
}

void SceneRenderer::drawFade(const TransitionState& t) {
    FadeLook look = fadeLook(t.progress);
    auto black = static_cast<uint8_t>(std::lround(look.blackAlpha * 255));
    if (black == 255) return;  // all black: the cleared frame, nothing under it drawn
    drawTree(look.showIncoming ? t.incoming : t.outgoing);
    fillBlack(black);
}

void SceneRenderer::drawMoveIn(const TransitionState& t) {
    drawTree(t.outgoing);
    // The new screen comes in from beyond the surface's right edge, surround and all.
    drawTree(t.incoming, {moveInShift(t.progress) * mapping_.visibleDesign().size.width, 0});
}

SDL_Texture* SceneRenderer::sceneTexture(int slot) {
    if (sceneTexW_ != outW_ || sceneTexH_ != outH_) {
        for (SDL_Texture*& tex : sceneTextures_) {
            if (tex) SDL_DestroyTexture(tex);
            tex = nullptr;
        }
        sceneTexW_ = outW_;
        sceneTexH_ = outH_;
    }
    SDL_Texture*& tex = sceneTextures_[slot];
    if (!tex && SDL_RenderTargetSupported(renderer_)) {
        tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, outW_, outH_);
        if (!tex) kel::log("renderer: no off-screen scene texture: %s", SDL_GetError());
        else SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    }
    return tex;
}

void SceneRenderer::renderTreeToTexture(const Node* root, int slot) {
    SDL_Texture* target = sceneTexture(slot);
    clearNow();  // what the output owes is not the texture's
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, target);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    drawTree(root);
    SDL_SetRenderTarget(renderer_, previous);
}

SDL_Surface* SceneRenderer::drawLeavingThenArriving(const TransitionState& t) {
    SDL_Surface* direct = directTarget();
    if (!direct) return nullptr;
    drawTree(t.outgoing);
    clearNow();
    SDL_RenderFlush(renderer_);
    const bool kept = leaving_.take(direct);
    clearLater();
    if (!kept) {
        if (!leavingCopyFailed_) kel::log("renderer: no memory for a copy of the leaving scene; transitions cut over");
        leavingCopyFailed_ = true;
        return nullptr;
    }
    leavingCopyFailed_ = false;
    drawTree(t.incoming);
    clearNow();
    SDL_RenderFlush(renderer_);
    return direct;
}

void SceneRenderer::drawRadial(const TransitionState& t) {
    radialRemainder(t.progress, static_cast<float>(outW_), static_cast<float>(outH_), fan_);
    if (!fan_.empty() && directTarget()) {
        SDL_Surface* target = drawLeavingThenArriving(t);
        if (!target) {
            drawTree(t.progress < 0.5f ? t.outgoing : t.incoming);
            return;
        }
        // The old scene stays on the part of the dial the sweep has not reached.
        auto at = [](Vec2 p) { return SDL_FPoint{p.x, p.y}; };
        for (size_t i = 1; i + 1 < fan_.size(); ++i)
            copyTriangle(target, leaving_.surface(), at(fan_[0]), at(fan_[i]), at(fan_[i + 1]));
        return;
    }
    SDL_Texture* old = fan_.empty() ? nullptr : sceneTexture(0);
    if (!old) {  // no off-screen textures: cut over half way
        drawTree(t.progress < 0.5f ? t.outgoing : t.incoming);
        return;
    }
    renderTreeToTexture(t.outgoing, 0);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    drawTree(t.incoming);
    // The old scene stays on the part of the dial the sweep has not reached.
    vertices_.clear();
    indices_.clear();
    auto vertexAt = [&](Vec2 p) {
        SDL_Vertex v;
        v.position = {p.x, p.y};
        v.color = {255, 255, 255, 255};
        v.tex_coord = {p.x / outW_, p.y / outH_};
        return v;
    };
    for (size_t i = 1; i + 1 < fan_.size(); ++i)
        appendTriangle(vertexAt(fan_[0]), vertexAt(fan_[i]), vertexAt(fan_[i + 1]), outW_, outH_, 0, vertices_,
                       indices_);
    SDL_RenderGeometry(renderer_, old, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    ++stats_.drawCalls;
}

void SceneRenderer::drawPageTurn(const TransitionState& t) {
    if (directTarget()) {
        SDL_Surface* target = drawLeavingThenArriving(t);
        if (!target) {
            drawTree(t.progress < 0.5f ? t.outgoing : t.incoming);
            return;
        }
        // The flat part of the old page is a straight copy, in one piece;
        // then the triangles the curl has lifted, bottom layer first.
        const float w = static_cast<float>(outW_), h = static_cast<float>(outH_);
        render::pageFlatPart(render::pageCurlAt(t.progress, w, h), w, h, fan_);
        auto at = [](Vec2 p) { return SDL_FPoint{p.x, p.y}; };
        for (size_t i = 1; i + 1 < fan_.size(); ++i)
            copyTriangle(target, leaving_.surface(), at(fan_[0]), at(fan_[i]), at(fan_[i + 1]));
        curl_.build(outW_, outH_);
        curl_.update(t.progress, curlVertices_);
        const std::vector<int>& idx = curl_.indices();
        auto corner = [&](int i) {
            const render::CurlVertex& c = curlVertices_[static_cast<size_t>(i)];
            return ShadedCorner{{c.pos.x, c.pos.y}, c.u, c.v, c.shade};
        };
        auto flat = [&](int i) { return curlVertices_[static_cast<size_t>(i)].flat; };
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            if (flat(idx[i]) && flat(idx[i + 1]) && flat(idx[i + 2])) continue;  // in the copy already
            drawShadedTriangle(target, leaving_.surface(), corner(idx[i]), corner(idx[i + 1]), corner(idx[i + 2]));
        }
        return;
    }
    SDL_Texture* old = sceneTexture(0);
    if (!old) {
        drawTree(t.progress < 0.5f ? t.outgoing : t.incoming);
        return;
    }
    renderTreeToTexture(t.outgoing, 0);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    drawTree(t.incoming);
    curl_.build(outW_, outH_);
    curl_.update(t.progress, curlVertices_);
    vertices_.resize(curlVertices_.size());
    for (size_t i = 0; i < curlVertices_.size(); ++i) {
        const render::CurlVertex& c = curlVertices_[i];
        vertices_[i] = {{c.pos.x, c.pos.y}, {c.shade, c.shade, c.shade, 255}, {c.u, c.v}};
    }
    const std::vector<int>& idx = curl_.indices();
    SDL_RenderGeometry(renderer_, old, vertices_.data(), static_cast<int>(vertices_.size()), idx.data(),
                       static_cast<int>(idx.size()));
    ++stats_.drawCalls;
}

}  // namespace kel::sdl
