#pragma once
// How the screens use a surface taller or wider than the design frame:
// each background has backdrop art that goes on beyond the frame, and the
// controls that belong at an edge (the settings buttons at the top, the tool
// tray at the bottom) follow the edges of the device's safe area. On a
// surface of the design's shape both shifts are 0 and nothing moves.
#include <string>

namespace kelmora {

// The backdrop drawn around a full-screen background; empty if it has none.
std::string backdropBehind(const std::string& background);

// How far above the frame's top edge the safe area's top edge lies, in the
// points of a layer squeezed to `layerScaleY` (0 or more).
float topEdgeLift(float layerScaleY);
// How far below the frame's bottom edge the safe area's bottom edge lies, in
// the same points (0 or less). A control that stands `clearance` points above
// the frame's bottom edge also closes that gap, four points for every point
// of extra space, so on a tall phone and on a tablet a little taller than
// the frame alike it comes down to the edge itself; on the frame's own shape
// nothing moves, and a shape just off it moves a little.
float bottomEdgeDrop(float layerScaleY, float clearance = 0);

}  // namespace kelmora
