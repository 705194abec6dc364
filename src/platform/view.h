#pragma once
// Where the design space sits on a surface of any size: the largest
// rectangle of the design's shape (3:4), centred, with black bars on the
// two other sides. Every backend draws into this rectangle and converts
// touches through it, so the conversion exists once.
#include "engine/geometry.h"
#include "platform/input_event.h"

namespace kel {

struct PixelSize {
    int width = 0, height = 0;
    constexpr bool operator==(const PixelSize&) const = default;
};

// In surface pixels, origin top-left, y down.
struct ViewRect {
    double x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const ViewRect&) const = default;
};

class ViewLayout {
public:
    ViewLayout() = default;
    ViewLayout(PixelSize surface, Size design);

    PixelSize surface() const { return surface_; }
    Size design() const { return design_; }
    // The letterboxed view. A surface with no area gives an empty view.
    const ViewRect& view() const { return view_; }
    // The same rectangle rounded to whole pixels, for renderers that need
    // integers (viewport, destination rectangle). Covers the view exactly
    // when the view's edges fall on pixels.
    void viewInPixels(int& x, int& y, int& w, int& h) const;

    // Surface pixels (y down) to design points (y up). Points in the bars
    // come out outside the design space; nothing there can be hit.
    Vec2 toDesign(PixelPoint p) const;
    // Design points to surface pixels: the inverse, for tests and for the
    // runner, which speaks design points.
    PixelPoint toSurface(Vec2 design) const;

private:
    PixelSize surface_;
    Size design_{768, 1024};
    ViewRect view_;
};

}  // namespace kel
