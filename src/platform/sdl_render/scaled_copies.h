#pragma once
// Pre-scaled copies of images for SDL's software renderer. A sprite drawn at
// a size other than its image's is scaled by SDL every frame through a
// temporary surface of the drawn size (allocate, clear, stretch, blend,
// free). Drawn from a copy already at that size, the same pixels come from
// one plain blend. A copy is made once a size is asked for on two frames in
// a row (a steady sprite, a particle between two whole sizes), so sizes that
// change every frame (a pulse) do not churn textures.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/sdl_render/direct_blit.h"

namespace kel::sdl {

// Whether SDL's software renderer will draw the quad (output pixels, image
// coordinates over a texW x texH texture) as a scaled, unflipped rectangle
// copy; then `src` is the rectangle of the texture it reads and w x h the
// size it writes, both computed exactly as SDL does.
bool scaledRectangleCopy(const SDL_Vertex corners[4], int texW, int texH, SDL_Rect& src, int& w, int& h);

// Points the quad's image coordinates at the whole of a copy made for it.
void useWholeTexture(SDL_Vertex corners[4]);

class ScaledCopies {
public:
    ScaledCopies() = default;
    ScaledCopies(const ScaledCopies&) = delete;
    ScaledCopies& operator=(const ScaledCopies&) = delete;
    ~ScaledCopies() { clear(); }

    // The copy of `src` of `original` (a streaming ARGB8888 texture) scaled
    // to w x h, or null while that size is not yet known to be steady.
    SDL_Texture* find(SDL_Renderer* renderer, SDL_Texture* original, const SDL_Rect& src, int w, int h, uint64_t frame);
    // The texel runs of a copy this made (`pixels`: its own, locked), worked
    // out on first use; null if `copy` is none of them.
    const TexelRuns* runsOf(const SDL_Texture* copy, const uint32_t* pixels, int pitch);
    // Drops the copies no frame has used since `frame`.
    void dropUnusedSince(uint64_t frame);
    void clear();
    size_t size() const { return copies_.size(); }

private:
    struct Copy {
        SDL_Rect src{};
        int w = 0, h = 0;
        SDL_Texture* texture = nullptr;  // null: seen once, not made yet
        uint64_t lastFrame = 0;
        std::optional<TexelRuns> runs;  // once drawn untinted at its size
    };
    std::vector<Copy> copies_;
};

}  // namespace kel::sdl
