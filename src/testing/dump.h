#pragma once
#include <nlohmann/json.hpp>

namespace kel { class Scene; }

namespace kelmora::sim {

// The running scene's nodes, flat, in draw order.
nlohmann::ordered_json dumpScene(const kel::Scene& scene);

}  // namespace kelmora::sim
