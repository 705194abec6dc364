/*
 * Spares repeated stretching of an image by keeping copies of its rectangles at the whole-pixel
 * sizes they are drawn at. scaledRectangleCopy turns a quad into the source rectangle and size
 * that find uses as its key, and useWholeTexture points the quad's texture coordinates at the
 * whole copy. A copy's opaque and blended runs are worked out on first request and kept beside it.
 * The list owns its textures, so an entry's texture is destroyed whenever the entry leaves.
 */
#include "platform/sdl_render/scaled_copies.h"

#include <algorithm>

#include "platform/sdl_render/quad_geometry.h"

namespace kel::sdl {
namespace {
// Enough for every whole size a shrinking particle passes through.
constexpr size_t kMaxCopiesPerImage = 96;

SDL_Texture* makeCopy(SDL_Renderer* renderer, SDL_Texture* original, const SDL_Rect& src, int w, int h) {
    Uint32 format = 0;
    int texW = 0, texH = 0;
    if (SDL_QueryTexture(original, &format, nullptr, &texW, &texH) != 0 || format != SDL_PIXELFORMAT_ARGB8888)
        return nullptr;
    // Streaming access is what lets SDL_LockTexture work on the copy; an original that cannot be
    // locked ends in null below.
    SDL_Texture* copy = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!copy) return nullptr;
    void *from = nullptr, *to = nullptr;
    int fromPitch = 0, toPitch = 0;
    bool ok = false;
    // Locking a software texture hands out its own pixels (and first draws
    // whatever queued drawing still reads them).
    if (SDL_LockTexture(original, nullptr, &from, &fromPitch) == 0) {
        if (SDL_LockTexture(copy, nullptr, &to, &toPitch) == 0) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(from, texW, texH, 32, fromPitch, format);
            SDL_Surface* d = SDL_CreateRGBSurfaceWithFormatFrom(to, w, h, 32, toPitch, format);
            // The stretch SDL would run into its temporary surface each frame.
            ok = s && d && SDL_SoftStretchLinear(s, &src, d, nullptr) == 0;
            // The surfaces only borrow the locked pixels, so they go before the unlock;
            // SDL_FreeSurface accepts null if either creation failed.
            SDL_FreeSurface(s);
            SDL_FreeSurface(d);
            SDL_UnlockTexture(copy);
        }
        SDL_UnlockTexture(original);
    }
    if (!ok) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    return copy;
}
}  // namespace

// With texW 64 and u from 0.25 to 0.75, src.x is 16 and src.w 32; x from 10 to 26 gives w 16, so
// the quad counts as scaled. Equal sizes return false, with the outputs already written.
bool scaledRectangleCopy(const SDL_Vertex c[4], int texW, int texH, SDL_Rect& src, int& w, int& h) {
    if (!copiedAsRectangle(c)) return false;
    const int t = topLeftCorner(c);
    const SDL_Vertex &a = c[t], &b = c[(t + 2) % 4];
    // SDL_RenderGeometry's rectangle path, then SDL_RenderCopyF's clip of
    // the source and the software renderer's truncation of the target.
    src.x = static_cast<int>(a.tex_coord.x * texW);
    src.y = static_cast<int>(a.tex_coord.y * texH);
    src.w = static_cast<int>(b.tex_coord.x * texW - src.x);
    src.h = static_cast<int>(b.tex_coord.y * texH - src.y);
    if (src.w <= 0 || src.h <= 0) return false;  // flipped: SDL turns those through another path
    const SDL_Rect whole{0, 0, texW, texH};
    if (!SDL_IntersectRect(&src, &whole, &src)) return false;
    // The difference is truncated, not each corner: 10.6 to 20.5 gives 9, not 10.
    w = static_cast<int>(b.position.x - a.position.x);
    h = static_cast<int>(b.position.y - a.position.y);
    return w > 0 && h > 0 && (w != src.w || h != src.h);
}

void useWholeTexture(SDL_Vertex c[4]) {
    const int t = topLeftCorner(c);
    // Exact comparison works because both values come from a corner and the quad must be
    // axis-aligned.
    const float right = c[(t + 2) % 4].position.x, bottom = c[(t + 2) % 4].position.y;
    for (int i = 0; i < 4; ++i)
        c[i].tex_coord = {c[i].position.x == right ? 1.0f : 0.0f, c[i].position.y == bottom ? 1.0f : 0.0f};
}

// The key leaves out the original, so one object must serve a single image. A size first asked for
// in frame 7 is only noted; asking again in frame 8 makes the copy, while a repeat within frame 7
// or a skip to frame 9 still gives null.
SDL_Texture* ScaledCopies::find(SDL_Renderer* renderer, SDL_Texture* original, const SDL_Rect& src, int w, int h,
                                uint64_t frame) {
    auto it = std::find_if(copies_.begin(), copies_.end(), [&](const Copy& c) {
        return c.w == w && c.h == h && c.src.x == src.x && c.src.y == src.y && c.src.w == src.w && c.src.h == src.h;
    });
    if (it == copies_.end()) {
        if (copies_.size() >= kMaxCopiesPerImage) {
            auto oldest = std::min_element(copies_.begin(), copies_.end(),
                                           [](const Copy& a, const Copy& b) { return a.lastFrame < b.lastFrame; });
            if (oldest->texture) SDL_DestroyTexture(oldest->texture);
            copies_.erase(oldest);
        }
        copies_.push_back({src, w, h, nullptr, frame, std::nullopt});
        return nullptr;
    }
    if (!it->texture && it->lastFrame + 1 == frame) it->texture = makeCopy(renderer, original, src, w, h);
    it->lastFrame = frame;
    return it->texture;
}

// The result points into the entry and lasts no longer than it does.
const TexelRuns* ScaledCopies::runsOf(const SDL_Texture* copy, const uint32_t* pixels, int pitch) {
    for (Copy& c : copies_) {
        if (c.texture != copy) continue;
        if (!c.runs) c.runs = kel::sdl::runsOf(pixels, c.w, c.h, pitch);
        return &*c.runs;
    }
    return nullptr;
}

void ScaledCopies::dropUnusedSince(uint64_t frame) {
    std::erase_if(copies_, [frame](const Copy& c) {
        // Entries last used in `frame` itself stay.
        if (c.lastFrame >= frame) return false;
        if (c.texture) SDL_DestroyTexture(c.texture);
        return true;
    });
}

void ScaledCopies::clear() {
    for (Copy& c : copies_)
        if (c.texture) SDL_DestroyTexture(c.texture);
    copies_.clear();
}

}  // namespace kel::sdl
