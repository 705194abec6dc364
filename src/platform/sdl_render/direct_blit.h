#pragma once
// Our own drawing of a textured, tinted quad straight into a 32-bit
// software surface, for the quads SDL's software renderer has no fast path
// for: turned ones (SDL fills them pixel by pixel through its generic
// triangle code) and tinted ones (colour or alpha modulation sends SDL's
// blits through its generic C blitter). The quad may be any parallelogram
// (an affine image of its picture, as every quad of the scene is); pixels
// whose centres fall inside it take the nearest texel, as SDL's triangle
// filler does, modulated by the tint and blended source-over or additively.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace kel::sdl {

// Where an image's visible texels lie: a convex octagon in texel units
// (bounds on u, v, u + v and u - v) holding the whole square of every texel
// with some alpha. Output pixels whose texel falls outside it would change
// nothing, so blits skip them: a star or a round spark is mostly margin.
struct TexelCoverage {
    bool empty = true;  // no texel has any alpha
    float uMin = 0, uMax = 0, vMin = 0, vMax = 0;
    float sumMin = 0, sumMax = 0, diffMin = 0, diffMax = 0;
};
// The coverage of a w x h ARGB8888 image (pitch in pixels).
TexelCoverage coverageOf(const uint32_t* pixels, int w, int h, int pitch);

struct TexelSource {
    const uint32_t* pixels = nullptr;  // ARGB8888
    int width = 0, height = 0;
    int pitch = 0;                     // in pixels
    const TexelCoverage* coverage = nullptr;  // null: every texel may be visible
};

// Where an image's texels are fully transparent, fully opaque or in
// between, row by row: an untinted picture drawn at its own size then skips
// the first, copies the second and blends only the rest. Most of a sprite is
// margin or solid paint, and a blend that looks at every pixel pays for both.
struct TexelRuns {
    enum Kind : uint8_t { Opaque, Blend };
    struct Run {
        int32_t begin, end;  // texels begin .. end - 1 of the row
        Kind kind;
    };
    int width = 0, height = 0;
    std::vector<uint32_t> rowStart;  // row y's runs are runs[rowStart[y] .. rowStart[y + 1]); transparent ones left out
    std::vector<Run> runs;
};
// The runs of a w x h ARGB8888 image (pitch in pixels). Short opaque runs and
// short gaps inside a blended stretch join it: blending such a texel writes
// what copying or skipping it would, and one run costs less than three.
TexelRuns runsOf(const uint32_t* pixels, int w, int h, int pitch);

// Whether turned and scaled quads may fetch their texels with the CPU's
// wider vectors where it has them (on by default): the same pixels, sooner.
// Tests switch it off to hold the two forms to each other.
void allowWideBlits(bool on);

// Whether the surface is one direct blits can write (xRGB or ARGB, 32 bits).
bool directBlitTarget(const SDL_Surface* surface);

// Draws the quad (corners in output pixels in order round its edge, image
// coordinates 0..1 of `source`) into `target`, clipped to its clip rectangle.
// False if the corners do not make a parallelogram: nothing is drawn then.
bool directBlit(SDL_Surface* target, const TexelSource& source, const SDL_Vertex corners[4], bool additive);

// Copies an opaque picture drawn upright at its own size, as SDL's software
// renderer places such a rectangle (corners truncated to whole pixels), row
// by row. False if the quad is not such a copy: nothing is drawn then.
bool directCopy(SDL_Surface* target, const TexelSource& source, const SDL_Vertex corners[4]);

// Whether the quad copies a w x h picture (or part of it) upright at its own
// size, as SDL's software renderer places it: what directCopy and
// directSpans draw.
bool copiedAtOwnSize(const SDL_Vertex corners[4], int w, int h);

// Draws a picture with alpha upright at its own size, untinted and blended
// source-over, as SDL's software renderer places and blends such a rectangle,
// byte for byte: its runs (of `source`, whole) say what each texel needs.
// False if the quad is not such a copy: nothing is drawn then.
bool directSpans(SDL_Surface* target, const TexelSource& source, const TexelRuns& runs, const SDL_Vertex corners[4]);

}  // namespace kel::sdl
