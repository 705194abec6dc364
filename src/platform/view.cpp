#include "platform/view.h"

#include <cmath>

namespace kel {

ViewLayout::ViewLayout(PixelSize surface, Size design) : surface_(surface), design_(design) {
    if (surface.width <= 0 || surface.height <= 0 || design.width <= 0 || design.height <= 0) return;
    const double sw = surface.width, sh = surface.height;
    // The largest rectangle of the design's shape that fits; bars take the rest.
    const double scale = std::min(sw / design.width, sh / design.height);
    const double w = design.width * scale, h = design.height * scale;
    view_ = {(sw - w) / 2, (sh - h) / 2, w, h};
}

void ViewLayout::viewInPixels(int& x, int& y, int& w, int& h) const {
    x = static_cast<int>(std::lround(view_.x));
    y = static_cast<int>(std::lround(view_.y));
    w = static_cast<int>(std::lround(view_.x + view_.width)) - x;
    h = static_cast<int>(std::lround(view_.y + view_.height)) - y;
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
