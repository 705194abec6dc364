/*
 * Measures how far a world point lies from each candidate's drawn box and keeps the index of the
 * nearest within reach.
 */
#include "game/core/finger_reach.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"

namespace kelmora {

kel::Rect drawnBox(const kel::Node& node) {
    return node.nodeToWorldTransform().applyToRect({{0, 0}, node.contentSize()});
}

float distanceTo(const kel::Rect& box, kel::Vec2 p) {
    // For a box from x 10 to 50, p.x = 70 gives max(-60, 0, 20) = 20, and p.x = 30 gives 0.
    const float dx = std::max({box.minX() - p.x, 0.0f, p.x - box.maxX()});
    const float dy = std::max({box.minY() - p.y, 0.0f, p.y - box.maxY()});
    return std::hypot(dx, dy);
}

int nearestInReach(const std::vector<const kel::Node*>& candidates, kel::Vec2 worldPoint) {
    int best = -1;
    float bestDistance = kFingerReach;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const kel::Node* n = candidates[i];
        if (!n) continue;
        const float d = distanceTo(drawnBox(*n), worldPoint);
        // The second test admits a first candidate at exactly kFingerReach; after that only a
        // strictly nearer box wins.
        if (d < bestDistance || (best < 0 && d <= bestDistance)) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace kelmora
