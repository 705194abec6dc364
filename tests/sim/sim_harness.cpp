#include "sim/sim_harness.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace simtest {
namespace {
std::string tempPath(const char* suffix) {
    static int counter = 0;
    return "/tmp/kelmora-simtest-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + suffix;
}

std::string slurp(const std::string& path) {
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}
}  // namespace

Trace runSim(const std::string& script, const RunOptions& options) {
    std::string scriptPath = tempPath(".script"), tracePath = tempPath(".trace"), errPath = tempPath(".err");
    std::ofstream(scriptPath) << script;
    std::string cmd = std::string("'") + KELMORA_SIM_BINARY + "' --script '" + scriptPath + "' --trace '" +
                      tracePath + "' --seed " + std::to_string(options.seed) + " --assets '" +
                      (options.assets.empty() ? std::string(KELMORA_PACK) : options.assets) + "'";
    if (!options.scene.empty()) cmd += " --scene " + options.scene;
    cmd += " 2> '" + errPath + "'";
    int rc = std::system(cmd.c_str());
    Trace t;
    t.exitCode = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    t.errors = slurp(errPath);
    std::istringstream lines(slurp(tracePath));
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty()) t.events.push_back(Json::parse(line));
    std::remove(scriptPath.c_str());
    std::remove(tracePath.c_str());
    std::remove(errPath.c_str());
    return t;
}

std::vector<Json> Trace::of(const std::string& ev, double fromT) const {
    std::vector<Json> out;
    for (auto& e : events)
        if (e["ev"] == ev && e["t"].get<double>() >= fromT - 1e-9) out.push_back(e);
    return out;
}

size_t Trace::count(const std::string& ev, const std::string& field, const Json& value) const {
    size_t n = 0;
    for (auto& e : events)
        if (e["ev"] == ev && e.contains(field) && e[field] == value) ++n;
    return n;
}

const Json* Trace::first(const std::string& ev, const std::string& field, const Json& value) const {
    for (auto& e : events)
        if (e["ev"] == ev && e.contains(field) && e[field] == value) return &e;
    return nullptr;
}

std::vector<std::string> Trace::sounds(double fromT) const {
    std::vector<std::string> out;
    for (auto& e : of("sfx_play", fromT)) out.push_back(e["file"]);
    return out;
}

const Json* Trace::lastDump() const {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if ((*it)["ev"] == "dump") return &*it;
    return nullptr;
}

const Json* Trace::node(const std::string& name) const {
    const Json* d = lastDump();
    if (!d) return nullptr;
    for (auto& n : (*d)["nodes"])
        if (n["name"] == name) return &n;
    return nullptr;
}

std::vector<std::string> Trace::scenes() const {
    std::vector<std::string> out;
    for (auto& e : of("scene")) out.push_back(e["to"]);
    return out;
}

bool Trace::inputEnabledAtEnd() const {
    bool on = true;
    for (auto& e : of("input")) on = e["enabled"];
    return on;
}

std::pair<double, double> boxCentre(const Json& node) {
    auto& b = node["box"];
    return {b[0].get<double>() + b[2].get<double>() / 2, b[1].get<double>() + b[3].get<double>() / 2};
}

}  // namespace simtest
