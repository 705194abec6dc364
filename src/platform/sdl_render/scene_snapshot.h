#pragma once
// The leaving scene of a transition on a software target, kept as a copy of
// the output's pixels and drawn back over the arriving scene by our own
// code. Both scenes are then drawn straight into the output, through the
// same fast paths as a normal frame (our blits write the output surface, but
// not an SDL render-target texture), and the copy costs one pass of memory.
#include <SDL.h>

#include <cstdint>

namespace kel::sdl {

class SceneSnapshot {
public:
    SceneSnapshot() = default;
    SceneSnapshot(const SceneSnapshot&) = delete;
    SceneSnapshot& operator=(const SceneSnapshot&) = delete;
    ~SceneSnapshot();

    // Copies every pixel of `from` (a 32-bit surface); the copy's storage is
    // kept for the next frame of the same size and format. False if no
    // memory could be had: the copy is then empty.
    bool take(const SDL_Surface* from);
    // The copy, or null before a successful take.
    const SDL_Surface* surface() const { return copy_; }
    void release();

private:
    SDL_Surface* copy_ = nullptr;
};

// Copies the snapshot's pixels whose centres lie inside the triangle (output
// pixels) onto the same places of `target`, which has the snapshot's size
// and format.
void copyTriangle(SDL_Surface* target, const SDL_Surface* snapshot, SDL_FPoint a, SDL_FPoint b, SDL_FPoint c);

// A corner of a piece of the snapshot drawn elsewhere: where it goes, where
// on the snapshot it comes from (0..1) and how much light it gets (255: as is).
struct ShadedCorner {
    SDL_FPoint at;
    float u = 0, v = 0;
    uint8_t shade = 255;
};

// Draws the triangle of the snapshot the corners' (u, v) span at the
// corners' places, nearest texel, each pixel's colour scaled by the shade
// interpolated across the triangle; it replaces what the target held.
void drawShadedTriangle(SDL_Surface* target, const SDL_Surface* snapshot, const ShadedCorner& a, const ShadedCorner& b,
                        const ShadedCorner& c);

}  // namespace kel::sdl
