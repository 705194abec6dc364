#include "platform/headless/trace.h"

#include <cmath>

namespace kel::headless {

void Trace::write(const std::string& ev, const nlohmann::ordered_json& fields) {
    nlohmann::ordered_json line;
    // Rounded to the millisecond so traces compare as text.
    line["t"] = std::round(clock_() * 1000.0) / 1000.0;
    line["ev"] = ev;
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    out_ << line.dump() << '\n';
}

}  // namespace kel::headless
