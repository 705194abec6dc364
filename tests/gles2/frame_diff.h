#pragma once
// How far one picture is from another, pixel by pixel, for comparing the
// OpenGL ES 2 renderer's frames with the software renderer's.
#include <cstdint>
#include <string>
#include <vector>

namespace gles2test {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};
// Decodes a PNG file; an empty picture if it cannot.
Picture loadPng(const std::string& file);

struct FrameDiff {
    double meanAbs = 0;   // mean |a - b| over every pixel's red, green and blue (0..255)
    double farShare = 0;  // share of pixels with some channel off by more than kFarStep
    int worst = 0;        // the largest channel difference anywhere
    double worstBlock = 0;  // the largest mean |a - b| of any kBlock x kBlock square
};
constexpr int kFarStep = 48;
// Small enough that one missing or wrongly blended sprite (or particle burst) shows.
constexpr int kBlock = 32;
// How far a GLES2 frame may be from the software renderer's and still count
// as the same picture (the browser tests use the same bounds).
constexpr double kMaxMeanAbs = 3.0;
constexpr double kMaxFarShare = 0.03;
constexpr double kMaxWorstBlock = 30.0;

// Both pictures must be the same size. `blockSide`: the squares' side in
// pixels (a picture drawn at N pixels a design point uses N * kBlock, so a
// square covers the same part of the art).
FrameDiff compare(const Picture& a, const Picture& b, int blockSide = kBlock);

}  // namespace gles2test
