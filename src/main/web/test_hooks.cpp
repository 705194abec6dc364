// Hooks the browser tests call, besides real input.
//   kelmora_run_script  plays a runner script through the same script player
//                       as kelmora-sim (fixed step, seeded) and returns its
//                       trace, so the browser build's behaviour can be
//                       compared line by line with the native runner's.
//   kelmora_dump        the running scene's node tree, as the runner dumps it.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "engine/director.h"
#include "platform/web/web_page.h"
#include "sim/dump.h"
#include "sim/sim.h"

namespace {
// The returned text stays valid until the next call.
const char* keep(std::string text) {
    static std::string kept;
    kept = std::move(text);
    return kept.c_str();
}
}  // namespace

extern "C" {

// Returns the trace, or "error: ..." with the runner's message. Only before
// the game is launched: the script player drives the same engine singletons.
EMSCRIPTEN_KEEPALIVE const char* kelmora_run_script(const char* script, double seed, const char* firstScene) {
    if (kel::web::runningInPage()) return keep("error: the game is already running in this page");
    kelmora::sim::Options options;
    options.assets = "/pack";
    options.seed = static_cast<uint64_t>(seed);
    options.firstScene = firstScene ? firstScene : "";
    std::istringstream in(script ? script : "");
    std::ostringstream trace, errors;
    int status = kelmora::sim::run(options, in, trace, errors);
    if (status != 0) return keep("error: " + errors.str());
    return keep(trace.str());
}

EMSCRIPTEN_KEEPALIVE const char* kelmora_dump() {
    const kel::Scene* scene = kel::Director::instance().runningScene();
    if (!scene) return keep("null");
    return keep(kelmora::sim::dumpScene(*scene).dump());
}

}  // extern "C"
