#pragma once
// Turns quads and triangles into SDL_RenderGeometry input that every SDL
// renderer draws right, the software renderer included. SDL 2.26's software
// renderer has two traps this steers round:
//  - it recognises two triangles sharing their top-left to bottom-right
//    diagonal as an axis-aligned rectangle and copies it exactly (and fast);
//    any other split of such a rectangle goes through its triangle filler;
//  - its triangle filler overflows a 32-bit product of the triangle's area
//    and its texture coordinates, so big triangles of big images come out
//    scrambled or read outside the image. Those are cut into smaller ones.
#include <SDL.h>

#include <vector>

namespace kel::sdl {

// Whether the software renderer copies the quad as a rectangle: its edges
// and its image both run along the output's axes.
bool copiedAsRectangle(const SDL_Vertex corners[4]);

// Whether a quad the software renderer copies as a rectangle surely writes
// every pixel of a w x h output: each side lies on a whole pixel or two
// pixels or more beyond the output, whatever SDL's rounding of its corners.
bool rectangleCopyCovers(const SDL_Vertex corners[4], int w, int h);

// The corner nearest the output's top left (of an axis-aligned quad: its top left).
int topLeftCorner(const SDL_Vertex corners[4]);

// Whether the quad (corners in output pixels) misses the w x h output.
bool quadOutside(const SDL_Vertex corners[4], int w, int h);

// Appends a quad (corners in order round the edge, texture coordinates
// 0..1 over a texW x texH image; 0 x 0 for no image). Indices count from
// `base`, the first vertex of the current batch.
void appendQuad(const SDL_Vertex corners[4], int texW, int texH, int base, std::vector<SDL_Vertex>& vertices,
                std::vector<int>& indices);

// Appends a triangle, cut into pieces if it is too big for the software renderer.
void appendTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int texW, int texH, int base,
                    std::vector<SDL_Vertex>& vertices, std::vector<int>& indices);

// Twice the triangle's area times the larger image side must stay below
// this for the software renderer's arithmetic (which overflows at 2^29).
constexpr double kSafeAreaTimesTexel = 1u << 27;

}  // namespace kel::sdl
