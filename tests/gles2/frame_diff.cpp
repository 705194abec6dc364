/*
 * Decodes PNG files into packed RGBA bytes and measures how far apart two such pictures are. One
 * pass over the pixels gathers sums for the frame and for each square, and the means follow from
 * them. A picture that fails to load stays empty, which compares as the largest difference, not as
 * a match.
 */
#include "frame_diff.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <SDL.h>
#include <SDL_image.h>

namespace gles2test {

Picture loadPng(const std::string& file) {
    // SDL_image rather than the engine's decoder: shots of a tall phone's
    // surface are larger than any asset the engine accepts.
    Picture p;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return p;
    // This format fixes the byte order in memory as red, green, blue, alpha on any processor,
    // which compare() relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return p;
    p.width = rgba->w;
    p.height = rgba->h;
    p.rgba.resize(static_cast<size_t>(p.width) * p.height * 4);
    // Copied row by row because a surface's pitch may exceed width * 4.
    for (int y = 0; y < p.height; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        std::copy(row, row + static_cast<size_t>(p.width) * 4, p.rgba.begin() + static_cast<ptrdiff_t>(y) * p.width * 4);
    }
    SDL_FreeSurface(rgba);
    return p;
}

FrameDiff compare(const Picture& a, const Picture& b, int blockSide) {
    const size_t kBlockSide = static_cast<size_t>(std::max(1, blockSide));
    FrameDiff d;
    const size_t pixels = static_cast<size_t>(a.width) * a.height;
    if (pixels == 0 || a.width != b.width || a.height != b.height) return {255, 1, 255, 255};
    // Rounded up so leftover pixels get a square: 100 pixels at side 32 make 4 columns, the last 4
    // pixels wide.
    const int blocksX = (a.width + blockSide - 1) / blockSide, blocksY = (a.height + blockSide - 1) / blockSide;
    std::vector<uint64_t> blockSum(static_cast<size_t>(blocksX) * blocksY), blockPixels(blockSum.size());
    uint64_t sum = 0, far = 0;
    for (size_t i = 0; i < pixels; ++i) {
        int largest = 0, total = 0;
        for (int c = 0; c < 3; ++c) {
            int diff = std::abs(int{a.rgba[i * 4 + c]} - int{b.rgba[i * 4 + c]});
            total += diff;
            largest = std::max(largest, diff);
        }
        sum += static_cast<uint64_t>(total);
        if (largest > kFarStep) ++far;
        d.worst = std::max(d.worst, largest);
        const size_t x = i % static_cast<size_t>(a.width), y = i / static_cast<size_t>(a.width);
        const size_t block = (y / kBlockSide) * static_cast<size_t>(blocksX) + x / kBlockSide;
        blockSum[block] += static_cast<uint64_t>(total);
        ++blockPixels[block];
    }
    // Dividing by the square's own pixel count keeps a narrow edge square's mean comparable with a
    // full one's.
    for (size_t k = 0; k < blockSum.size(); ++k)
        d.worstBlock = std::max(d.worstBlock, static_cast<double>(blockSum[k]) / static_cast<double>(blockPixels[k] * 3));
    d.meanAbs = static_cast<double>(sum) / static_cast<double>(pixels * 3);
    d.farShare = static_cast<double>(far) / static_cast<double>(pixels);
    return d;
}

}  // namespace gles2test
