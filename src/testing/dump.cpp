/*
 * Flattens a scene into JSON for test traces: one object per node in draw order, leaving out the
 * scene itself, each carrying its parent's name. Sizes and positions are rounded by r3.
 */
#include "testing/dump.h"

#include <cmath>

#include "engine/draw_list.h"
#include "engine/layer.h"

namespace kelmora::sim {
namespace {
// Rounds to three decimals in double, so 0.1f, which widens to 0.10000000149, is written as 0.1.
double r3(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

// The bounding box is already in the parent's space, so only the parent's transform is applied;
// the node's own would count its position and scale twice.
nlohmann::ordered_json worldBox(const kel::Node& n) {
    kel::Affine toWorld = n.parent() ? n.parent()->nodeToWorldTransform() : kel::Affine{};
    kel::Rect w = toWorld.applyToRect(n.boundingBox());
    return {r3(w.origin.x), r3(w.origin.y), r3(w.size.width), r3(w.size.height)};
}
}

nlohmann::ordered_json dumpScene(const kel::Scene& scene) {
    nlohmann::ordered_json nodes = nlohmann::ordered_json::array();
    kel::forEachInDrawOrder(&scene, [&](const kel::Node* n) {
        if (n == &scene) return;
        kel::Rect box = n->boundingBox();
        const std::string* image = n->imageName();
        // ordered_json keeps the keys in the order written here.
        nodes.push_back({
            {"name", n->name()},
            {"parent", n->parent() ? n->parent()->name() : ""},
            {"x", r3(n->position().x)},
            {"y", r3(n->position().y)},
            {"sx", r3(n->scaleX())},
            {"sy", r3(n->scaleY())},
            {"rot", r3(n->rotation())},
            {"opacity", n->opacity()},
            {"visible", n->isVisible()},
            {"z", n->localZOrder()},
            {"image", image ? nlohmann::ordered_json(*image) : nlohmann::ordered_json(nullptr)},
            {"box", {r3(box.origin.x), r3(box.origin.y), r3(box.size.width), r3(box.size.height)}},
            // The same box on screen (design points), for scripts that tap it.
            {"world", worldBox(*n)},
            {"actions", n->numberOfRunningActions()},
        });
    });
    return {{"scene", scene.layerName()}, {"nodes", nodes}};
}

}  // namespace kelmora::sim
