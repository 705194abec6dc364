#include "frame_diff.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/image.h"

namespace gles2test {

Picture loadPng(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    kel::Image image;
    Picture p;
    if (!kel::decodeImage(bytes.data(), bytes.size(), image)) return p;
    p.width = image.width;
    p.height = image.height;
    p.rgba.assign(image.rgba.data(), image.rgba.data() + image.rgba.size());
    return p;
}

FrameDiff compare(const Picture& a, const Picture& b) {
    FrameDiff d;
    const size_t pixels = static_cast<size_t>(a.width) * a.height;
    if (pixels == 0 || a.width != b.width || a.height != b.height) return {255, 1, 255, 255};
    const int blocksX = (a.width + kBlock - 1) / kBlock, blocksY = (a.height + kBlock - 1) / kBlock;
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
        const size_t block = (y / kBlock) * static_cast<size_t>(blocksX) + x / kBlock;
        blockSum[block] += static_cast<uint64_t>(total);
        ++blockPixels[block];
    }
    for (size_t k = 0; k < blockSum.size(); ++k)
        d.worstBlock = std::max(d.worstBlock, static_cast<double>(blockSum[k]) / static_cast<double>(blockPixels[k] * 3));
    d.meanAbs = static_cast<double>(sum) / static_cast<double>(pixels * 3);
    d.farShare = static_cast<double>(far) / static_cast<double>(pixels);
    return d;
}

}  // namespace gles2test
