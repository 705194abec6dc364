#pragma once
// Tells whether the picture the director shows can differ from the one last
// drawn, so that a host can skip drawing and presenting a frame that would
// come out the same (a still screen then costs no pixels and no GPU time).
//
// It compares what would be drawn, not what was touched: the quads of the
// running scene (and of the leaving one during a transition) with their
// images, corners, image coordinates, tint and blend, plus the transition
// and its progress. Every change that shows is caught whoever made it (a
// node moved, an action or a particle ran, an image was swapped, a child
// came or went), and a change that does not show (a value set to what it
// was, a delay running, a timer counting down) draws nothing.
#include <cstdint>
#include <vector>

#include "engine/director.h"
#include "engine/draw_list.h"

namespace kel {

class PictureWatch {
public:
    // True when the director's picture differs from the last one passed to
    // markDrawn(), or when forceDraw() was called since.
    bool changed();
    // The picture of the last changed() call is now on the surface.
    void markDrawn();
    // What is on the surface is gone or no longer fits (a resize, a lost
    // device or context, a window uncovered): the next frame draws.
    void forceDraw() { forced_ = true; }

private:
    struct Picture {
        std::vector<DrawQuad> quads;
        std::vector<uint64_t> images;  // serial of each quad's image, 0 for a solid one
        Transition transition = Transition::None;
        float progress = 0;
        size_t incomingFrom = 0;  // quads before it are the leaving scene's
        bool valid = false;
    };
    void capture(Picture& into) const;
    static bool same(const Picture& a, const Picture& b);

    Picture drawn_, now_;
    bool forced_ = false;
};

}  // namespace kel
