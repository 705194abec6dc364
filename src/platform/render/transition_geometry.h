#pragma once
// The shapes of the four scene transitions, in output pixels (origin top
// left, y down). Pure geometry with no graphics API in it: every renderer
// (SDL on the desktop, OpenGL ES in the browser and on phones) draws the same
// shapes, and the look can be tested without pixels.
#include <cstdint>
#include <vector>

#include "engine/geometry.h"

namespace kel::render {

// Fade through black: the first half darkens the old scene, the second
// half brightens the new one.
struct FadeLook {
    bool showIncoming;
    float blackAlpha;  // 0 (clear) to 1 (black)
};
FadeLook fadeLook(float progress);

// Move-in from the right, easing out: the share of the width by which the
// new scene is still shifted right (1 at the start, 0 at the end).
float moveInShift(float progress);

// Clockwise radial wipe from twelve o'clock: the part of a w x h output the
// old scene still covers, as a triangle fan around the centre (fan[0] is the
// centre, then the outline in clockwise order). Empty once the sweep is whole.
void radialRemainder(float progress, float w, float h, std::vector<Vec2>& fan);

// Forward page turn: the old page wraps round a cylinder whose axis sweeps
// from the bottom-right corner to beyond the left edge, showing its back as
// it curls over and uncovering the new scene underneath.
struct PageCurl {
    Vec2 normal;   // unit; points from the axis towards the page part that lifts
    float axis;    // axis position along the normal
    float radius;
};
PageCurl pageCurlAt(float progress, float w, float h);

struct CurledPoint {
    Vec2 pos;     // where the point of the flat page is seen
    float light;  // shading, 0 dark to 1 unshaded
    bool back;    // the page's back faces the viewer here
};
CurledPoint curlPoint(Vec2 flat, const PageCurl& curl);

// One point of the curled page: where it is seen, its shade (0 black to
// 255 unshaded) and where on the flat page it comes from (0..1, v down).
struct CurlVertex {
    Vec2 pos;
    uint8_t shade = 255;
    float u = 0, v = 0;
    bool flat = true;  // on the part of the page still lying flat: seen where it is, unshaded
};

// The part of a w x h page the curl has not lifted, as a convex polygon
// (empty once the whole page is lifted). A renderer may copy it straight and
// draw only the curled mesh triangles over it.
void pageFlatPart(const PageCurl& curl, float w, float h, std::vector<Vec2>& polygon);

// A grid over the old page (of any size: the whole surface, not only the
// design frame) whose triangles are ordered bottom layer first, so that
// drawing them in order paints the curl over the flat part.
class PageCurlMesh {
public:
    // Lays out the grid for an output size; does nothing if it is unchanged.
    void build(int w, int h);
    // Fills `out` with the curled grid for `progress` (texture coordinates
    // over the whole page). Reuses the vector's storage.
    void update(float progress, std::vector<CurlVertex>& out) const;
    const std::vector<int>& indices() const { return indices_; }

    static constexpr int kColumns = 24;
    static constexpr int kRows = 32;

private:
    int w_ = 0, h_ = 0;
    std::vector<int> indices_;
};

}  // namespace kel::render
