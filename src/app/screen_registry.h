#pragma once
// Every screen by its class name, so QA and tests can start on any of them.
#include <memory>
#include <string>
#include <vector>

#include "engine/layer.h"

namespace kelmora {

// Null for a name no screen has.
std::unique_ptr<kel::Scene> createScreenByName(const std::string& className);
std::vector<std::string> screenNames();

}  // namespace kelmora
