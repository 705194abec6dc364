#pragma once
// Where a finger reaches: a thing answers a touch anywhere on its picture as
// drawn on screen, and a little round it, since a child's fingertip is wider
// than the point the touch reports. Between neighbours the nearer picture
// wins, so the margin never takes a touch that lies closer to another one.
#include <vector>

#include "engine/geometry.h"

namespace kel {
class Node;
}

namespace kelmora {

// How far round a picture a touch still reaches it, in design points: a
// finger's width (about 9 mm, 48 CSS px) on the narrowest phone the game
// fits, 360 px wide, where a design point is 0.47 px; more on wider screens.
constexpr float kFingerReach = 104;

// The node's picture on screen: its content box through every transform
// above it, in world points.
kel::Rect drawnBox(const kel::Node& node);
// How far a point lies from a box (0 inside it).
float distanceTo(const kel::Rect& box, kel::Vec2 p);
// The candidate whose drawn picture is nearest the world point, if the point
// is on it or within kFingerReach of it; -1 when none is. Null entries are
// skipped (callers leave out what does not show); on a tie the earlier one wins.
int nearestInReach(const std::vector<const kel::Node*>& candidates, kel::Vec2 worldPoint);

}  // namespace kelmora
