#pragma once
// The runner's trace: one JSON object a line, each stamped with the game
// time `t` (seconds since launch, 3 decimals) and its kind `ev`.
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

namespace kel::headless {

class Trace {
public:
    Trace(std::ostream& out, std::function<double()> clock) : out_(out), clock_(std::move(clock)) {}
    // Adds t and ev in front of the other fields and writes the line.
    void write(const std::string& ev, const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());

private:
    std::ostream& out_;
    std::function<double()> clock_;
};

}  // namespace kel::headless
