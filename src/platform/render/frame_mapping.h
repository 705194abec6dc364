#pragma once
// Design points to output pixels for a renderer that draws the design frame
// at a rectangle of its output and everything around the frame beyond it.
// Shared by the renderers, so both draw the surround, the backdrop and the
// transitions over the same area.
#include "engine/geometry.h"

namespace kel::render {

struct FrameMapping {
    // The frame on the output, in pixels (origin top left, y down).
    float x = 0, y = 0, width = 768, height = 1024;
    float designW = 768, designH = 1024;
    float outW = 768, outH = 1024;

    // The frame stretched over the whole output (a shot of the design size,
    // an off-screen copy): the mapping every renderer had before it drew
    // beyond the frame.
    static FrameMapping wholeOutput(float outW, float outH, Size design);
    // The frame at `frame` (whole pixels) of a larger output.
    static FrameMapping at(float frameX, float frameY, float frameW, float frameH, float outW, float outH,
                           Size design);

    // Scale first, offset after: on an output of the design's size the scale
    // is exactly 1 and the pixels are the design points to the last bit.
    Vec2 toPixels(Vec2 design) const {
        return {x + design.x * (width / designW), y + (designH - design.y) * (height / designH)};
    }
    // The design-space rectangle the whole output shows.
    Rect visibleDesign() const;
    // Whether the output shows more than the frame (by half a pixel or more).
    bool showsBeyondFrame() const;
};

}  // namespace kel::render
