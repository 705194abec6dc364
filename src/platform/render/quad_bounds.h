#pragma once
// Culling shared by the renderers.
#include "engine/geometry.h"

namespace kel::render {

// Whether a quad (corners in output pixels) misses a w x h output. Also true
// for coordinates no renderer can take as whole pixels (NaN, or far beyond
// any screen), which come from degenerate scales.
bool quadOutside(const Vec2 corners[4], float w, float h);

}  // namespace kel::render
