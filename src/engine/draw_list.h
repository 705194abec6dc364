#pragma once
// Flattens a scene into textured, tinted quads in design space, in draw
// order. Backends turn the list into pixels; nothing here knows about them.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/geometry.h"
#include "engine/image.h"

namespace kel {

class Node;

struct DrawQuad {
    const Image* image = nullptr;  // null: a solid colour
    Vec2 corners[4];               // bottom-left, bottom-right, top-right, top-left
    float u[4] = {0, 1, 1, 0};
    float v[4] = {1, 1, 0, 0};     // image rows run top to bottom
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool additive = false;
};

// The same corners, texture coordinates, tint and blend. The image is not
// compared: the picture watch compares what was drawn by name, a renderer
// the textures it drew from.
bool samePlacementAndTint(const DrawQuad& a, const DrawQuad& b);

// Appends the visible quads of `root` and its subtree. `list` is reused
// across frames by the caller, so a steady scene does not allocate.
void appendDrawList(const Node* root, std::vector<DrawQuad>& list);

// Appends the backdrop of `scene` (if it has one), placed so that it covers
// `visible` (design points): centred on the design frame `frame`, one image
// pixel a point, and scaled up evenly only where the image would not reach
// the visible area's edges. Nothing if the scene has no backdrop.
class Scene;
void appendBackdrop(const Scene& scene, Rect frame, Rect visible, std::vector<DrawQuad>& list);

// Calls fn for every node in draw order (children with negative z before
// their parent, then the parent, then the rest), skipping removed nodes.
void forEachInDrawOrder(const Node* root, const std::function<void(const Node*)>& fn);

}  // namespace kel
