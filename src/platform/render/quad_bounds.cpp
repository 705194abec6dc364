/*
 * Tests the quad's axis-aligned bounding box, so a rotated quad just off a corner may still count
 * as inside.
 */
#include "platform/render/quad_bounds.h"

#include <algorithm>

namespace kel::render {

bool quadOutside(const Vec2 c[4], float w, float h) {
    float x0 = c[0].x, x1 = x0, y0 = c[0].y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    constexpr float kFar = 1e6f;
    if (!(x0 > -kFar && x1 < kFar && y0 > -kFar && y1 < kFar)) return true;
    // A box that only touches an edge, such as x1 == 0, counts as outside.
    return x1 <= 0 || y1 <= 0 || x0 >= w || y0 >= h;
}

}  // namespace kel::render
