#pragma once
// How the design space sits on a surface of any size. The design frame
// (768 x 1024) is fitted whole, as large as it goes and centred; the rest of
// the surface is not cut off but shows more of the design space around the
// frame, where each screen's backdrop art goes on. Every backend draws
// through this layout and converts touches through it, so the conversion
// exists once.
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

// Edges of the surface the device keeps for itself (a notch, rounded
// corners, the home indicator), in surface pixels.
struct PixelInsets {
    double top = 0, right = 0, bottom = 0, left = 0;
    constexpr bool operator==(const PixelInsets&) const = default;
};

class ViewLayout {
public:
    ViewLayout() = default;
    ViewLayout(PixelSize surface, Size design, PixelInsets safeInsets = {});

    PixelSize surface() const { return surface_; }
    Size design() const { return design_; }
    PixelInsets safeInsets() const { return insets_; }
    // Where the design frame lies on the surface. A surface with no area
    // gives an empty frame.
    const ViewRect& view() const { return view_; }
    // Surface pixels per design point (0 for an empty frame).
    double scale() const { return view_.width > 0 ? view_.width / design_.width : 0; }
    // The same rectangle rounded to whole pixels, for renderers that need
    // integers. Covers the frame exactly when its edges fall on pixels.
    void viewInPixels(int& x, int& y, int& w, int& h) const;

    // The part of the design space the whole surface shows (design points,
    // y up): the frame itself on a surface of the design's shape, taller on
    // a tall phone, wider in landscape. The frame when there is no surface.
    Rect visibleArea() const;
    // The visible area less the safe-area insets: where edge controls go.
    Rect safeArea() const;
    // True when the surface shows anything beyond the frame (more than half
    // a pixel on any side): only then is there backdrop to draw.
    bool showsBeyondFrame() const;

    // Surface pixels (y down) to design points (y up). Points off the frame
    // come out outside 0..768 x 0..1024 and hit what is drawn there.
    Vec2 toDesign(PixelPoint p) const;
    // Design points to surface pixels: the inverse, for tests and for the
    // runner, which speaks design points.
    PixelPoint toSurface(Vec2 design) const;

private:
    Rect designRectOf(double left, double top, double right, double bottom) const;

    PixelSize surface_;
    Size design_{768, 1024};
    PixelInsets insets_;
    ViewRect view_;
};

}  // namespace kel
