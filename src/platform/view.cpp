/*
 * Fits the design rectangle, centred, into the surface once in the constructor; the conversions
 * and area queries all work from that stored frame. Both conversions scale each axis and flip y,
 * which grows downwards on the surface and upwards in the design. The area queries send surface
 * corners through the same conversion as touches, so the two agree.
 */
#include "platform/view.h"

#include <algorithm>
#include <cmath>

namespace kel {

ViewLayout::ViewLayout(PixelSize surface, Size design, PixelInsets safeInsets)
    : surface_(surface), design_(design), insets_(safeInsets) {
    // Leaves view_ all zero, the mark of an empty frame that the other methods test before they
    // divide by its size.
    if (surface.width <= 0 || surface.height <= 0 || design.width <= 0 || design.height <= 0) return;
    const double sw = surface.width, sh = surface.height;
    // The largest frame of the design's shape that fits; the space around it
    // shows the design space beyond the frame.
    const double scale = std::min(sw / design.width, sh / design.height);
    const double w = design.width * scale, h = design.height * scale;
    // A 1080 x 1920 surface with a 768 x 1024 design gives scale 1.40625 and the frame {0, 240,
    // 1080, 1440}.
    view_ = {(sw - w) / 2, (sh - h) / 2, w, h};
}

void ViewLayout::viewInPixels(int& x, int& y, int& w, int& h) const {
    x = static_cast<int>(std::lround(view_.x));
    y = static_cast<int>(std::lround(view_.y));
    // Rounds the far edge, not the width: x 10.4 and width 20.2 give 10 to 31, so 21 pixels, where
    // a rounded width would stop one short.
    w = static_cast<int>(std::lround(view_.x + view_.width)) - x;
    h = static_cast<int>(std::lround(view_.y + view_.height)) - y;
}

Rect ViewLayout::designRectOf(double left, double top, double right, double bottom) const {
    if (view_.width <= 0 || view_.height <= 0) return {{0, 0}, design_};
    Vec2 topLeft = toDesign({left, top}), bottomRight = toDesign({right, bottom});
    return {{topLeft.x, bottomRight.y}, {bottomRight.x - topLeft.x, topLeft.y - bottomRight.y}};
}

Rect ViewLayout::visibleArea() const { return designRectOf(0, 0, surface_.width, surface_.height); }

Rect ViewLayout::safeArea() const {
    // Insets larger than the surface leave a sliver in the middle, never a
    // rectangle turned inside out.
    const double w = surface_.width, h = surface_.height;
    // The right edge is held at or beyond the clamped left: width 100 with insets 80 and 50 gives
    // 80 and 80.
    double left = std::clamp(insets_.left, 0.0, w), right = std::clamp(w - insets_.right, left, w);
    double top = std::clamp(insets_.top, 0.0, h), bottom = std::clamp(h - insets_.bottom, top, h);
    return designRectOf(left, top, right, bottom);
}

bool ViewLayout::showsBeyondFrame() const {
    if (view_.width <= 0 || view_.height <= 0) return false;
    return view_.x > 0.5 || view_.y > 0.5 || surface_.width - (view_.x + view_.width) > 0.5 ||
           surface_.height - (view_.y + view_.height) > 0.5;
}

Vec2 ViewLayout::toDesign(PixelPoint p) const {
    if (view_.width <= 0 || view_.height <= 0) return {};
    const double dx = (p.x - view_.x) * design_.width / view_.width;
    const double dy = design_.height - (p.y - view_.y) * design_.height / view_.height;
    return {static_cast<float>(dx), static_cast<float>(dy)};
}

PixelPoint ViewLayout::toSurface(Vec2 d) const {
    if (design_.width <= 0 || design_.height <= 0) return {};
    return {view_.x + static_cast<double>(d.x) * view_.width / design_.width,
            view_.y + (design_.height - static_cast<double>(d.y)) * view_.height / design_.height};
}

}  // namespace kel
