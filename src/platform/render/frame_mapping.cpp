/*
 * Places the design frame on an output and works out how much design space shows around it. Pixels
 * run downwards and design points upwards, so the vertical axis is flipped.
 */
#include "platform/render/frame_mapping.h"

namespace kel::render {

FrameMapping FrameMapping::wholeOutput(float outW, float outH, Size design) {
    return at(0, 0, outW, outH, outW, outH, design);
}

FrameMapping FrameMapping::at(float frameX, float frameY, float frameW, float frameH, float outW, float outH,
                              Size design) {
    FrameMapping m;
    m.x = frameX, m.y = frameY, m.width = frameW, m.height = frameH;
    // A missing design size falls back to the default, which keeps later divisions away from zero.
    m.designW = design.width > 0 ? design.width : 768;
    m.designH = design.height > 0 ? design.height : 1024;
    m.outW = outW, m.outH = outH;
    return m;
}

Rect FrameMapping::visibleDesign() const {
    if (width <= 0 || height <= 0) return {{0, 0}, {designW, designH}};
    const float sx = width / designW, sy = height / designH;
    // With a 768-wide design drawn 768 wide at x = 100 on a 968-wide output, left is -100 and
    // right is 868.
    const float left = -x / sx, right = (outW - x) / sx;
    const float top = designH + y / sy, bottom = designH - (outH - y) / sy;
    return {{left, bottom}, {right - left, top - bottom}};
}

bool FrameMapping::showsBeyondFrame() const {
    if (width <= 0 || height <= 0) return false;
    return x >= 0.5f || y >= 0.5f || outW - (x + width) >= 0.5f || outH - (y + height) >= 0.5f;
}

}  // namespace kel::render
