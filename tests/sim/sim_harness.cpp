#include "sim/sim_harness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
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

PackCopy::PackCopy(const std::string& tag) {
    namespace fs = std::filesystem;
    dir_ = (fs::temp_directory_path() / ("kelmora-" + tag + "-" + std::to_string(getpid()))).string();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    if (fs::is_directory(KELMORA_PACK))
        for (auto& entry : fs::directory_iterator(KELMORA_PACK)) {
            if (!entry.is_regular_file()) continue;
            files_.push_back(entry.path().filename().string());
            fs::create_symlink(entry.path(), path(files_.back()));
        }
    std::sort(files_.begin(), files_.end());
}

PackCopy::~PackCopy() { std::filesystem::remove_all(dir_); }

std::string PackCopy::original(const std::string& file) const { return std::string(KELMORA_PACK) + "/" + file; }

void PackCopy::link(const std::string& file, const std::string& target) {
    std::filesystem::remove(path(file));
    std::filesystem::create_symlink(target, path(file));
}

namespace {
int g_surfaceWidth = 0, g_surfaceHeight = 0;
}

void setDefaultSurface(int width, int height) {
    g_surfaceWidth = width;
    g_surfaceHeight = height;
}

Trace runSim(const std::string& script, const RunOptions& options) {
    std::string scriptPath = tempPath(".script"), tracePath = tempPath(".trace"), errPath = tempPath(".err");
    std::ofstream(scriptPath) << script;
    // From /tmp, so that no folder of the checkout can stand in for the pack.
    const std::string binary = options.binary.empty() ? std::string(KELMORA_SIM_BINARY) : options.binary;
    std::string cmd = "cd /tmp && '" + binary + "' --script '" + scriptPath + "' --trace '" +
                      tracePath + "' --seed " + std::to_string(options.seed);
    if (!options.builtInAssets)
        cmd += " --assets '" + (options.assets.empty() ? std::string(KELMORA_PACK) : options.assets) + "'";
    if (!options.scene.empty()) cmd += " --scene " + options.scene;
    const int surfaceW = options.surfaceWidth > 0 ? options.surfaceWidth : g_surfaceWidth;
    const int surfaceH = options.surfaceWidth > 0 ? options.surfaceHeight : g_surfaceHeight;
    if (surfaceW > 0) cmd += " --surface " + std::to_string(surfaceW) + " " + std::to_string(surfaceH);
    if (options.grownUp) cmd += " --grown-up";
    if (!options.dataFolder.empty()) cmd += " --data '" + options.dataFolder + "'";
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

Json Trace::get(const std::string& name) const {
    const Json* n = node(name);
    EXPECT_NE(n, nullptr) << "no node '" << name << "' in the last dump";
    return n ? *n : missingNode();
}

std::vector<std::string> Trace::scenes() const {
    std::vector<std::string> out;
    for (auto& e : of("scene")) out.push_back(e["to"]);
    return out;
}

std::vector<Json> Trace::loopsPlayingAt(double t) const {
    std::vector<Json> playing;
    for (auto& e : events) {
        if (e["t"].get<double>() > t + 1e-9) break;
        if (e["ev"] == "sfx_play" && e["loop"] == true) playing.push_back(e);
        if (e["ev"] == "sfx_stop_all") playing.clear();
        if (e["ev"] == "sfx_stop") std::erase_if(playing, [&](const Json& p) { return p["id"] == e["id"]; });
    }
    return playing;
}

bool Trace::inputEnabledAtEnd() const {
    bool on = true;
    for (auto& e : of("input")) on = e["enabled"];
    return on;
}

const Json& missingNode() {
    static const Json empty = {{"x", 0.0},      {"y", 0.0},         {"sx", 1.0},         {"sy", 1.0},
                               {"rot", 0.0},    {"z", 0},           {"opacity", -1},     {"visible", false},
                               {"image", nullptr}, {"actions", 0},  {"parent", nullptr}, {"name", nullptr},
                               {"box", {0, 0, 0, 0}}, {"world", {0, 0, 0, 0}}};
    return empty;
}

const Json& nodeAt(const Trace& trace, double t, const std::string& name) {
    // The trace's own events: Trace::of hands out copies.
    for (const Json& d : trace.events) {
        if (d["ev"] != "dump" || d["t"].get<double>() < t - 1e-9) continue;
        for (const Json& n : d["nodes"])
            if (n["name"] == name) return n;
    }
    ADD_FAILURE() << "no dump with a node named " << name << " at or after " << t << " s";
    return missingNode();
}

double firstTime(const Trace& trace, const std::string& ev, double from, const std::string& field,
                 const Json& value) {
    for (const Json& e : trace.of(ev, from))
        if (field.empty() || (e.contains(field) && e[field] == value)) return e["t"].get<double>();
    return -1;
}

Point centreOf(const Json& b) {
    return {b[0].get<double>() + b[2].get<double>() / 2, b[1].get<double>() + b[3].get<double>() / 2};
}

namespace {
Box fromArray(const Json& a) { return {a[0].get<double>(), a[1].get<double>(), a[2].get<double>(), a[3].get<double>()}; }

std::string coords(Point p) {
    std::ostringstream o;
    o.precision(10);
    o << p.x << " " << p.y;
    return o.str();
}
}  // namespace

Box box(const Json& node) { return fromArray(node["box"]); }
Box world(const Json& node) { return fromArray(node["world"]); }
Point boxCentre(const Json& node) { return centreOf(node["box"]); }
Point worldCentre(const Json& node) { return centreOf(node["world"]); }

Session& Session::add(const std::string& line) {
    script_ += line + "\n";
    fresh_ = false;
    return *this;
}
Session& Session::wait(double seconds) { return add("wait " + std::to_string(seconds)); }
Session& Session::down(Point p) { return add("down " + coords(p)); }
Session& Session::move(Point p) { return add("move " + coords(p)); }
Session& Session::up(Point p) { return add("up " + coords(p)); }
Session& Session::tap(Point p) { return down(p).up(p); }
Session& Session::drag(Point from, Point to, int steps) {
    down(from);
    for (int i = 1; i <= steps; ++i)
        move({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
    return *this;
}
const Trace& Session::look() const {
    if (!fresh_) {
        cached_ = runSim(script_ + "dump\n", options_);
        EXPECT_EQ(cached_.exitCode, 0) << cached_.errors;
        fresh_ = true;
    }
    return cached_;
}
Json Session::node(const std::string& name) const {
    const Trace& t = look();
    const Json* n = t.node(name);
    EXPECT_NE(n, nullptr) << "no node '" << name << "' in the scene after:\n" << script_;
    return n ? *n : missingNode();
}
double Session::time() const {
    const Json* d = look().lastDump();
    return d ? (*d)["t"].get<double>() : -1;
}
double Session::scriptTime() const {
    std::istringstream lines(script_);
    long long frames = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string op;
        double n = 0;
        if (!(words >> op >> n)) continue;
        if (op == "wait") frames += std::llround(n * 60);
        if (op == "frames") frames += static_cast<long long>(n);
    }
    return static_cast<double>(frames) / 60;
}

Point heldProbeOffset(const Session& s) {
    // Any point will do: the probe follows the finger at a fixed offset in
    // the layer's space. At the screen's centre, the layer's pivot, a finger
    // point is the same point of the layer.
    const Point finger{384, 512};
    Session probe = s;
    probe.move(finger);
    Json at = probe.node("toolProbe");
    return {at["x"].get<double>() - finger.x, at["y"].get<double>() - finger.y};
}

Point fingerOnto(const Session& s, const std::string& target) {
    Point offset = heldProbeOffset(s), c = boxCentre(s.node(target));
    // Back from the layer's space (squeezed about the screen's centre) to the screen.
    const Json* d = s.look().lastDump();
    Json layer = s.node(d ? (*d)["scene"].get<std::string>() : std::string());
    Box w = world(layer);
    return {w.x + (c.x - offset.x) * layer["sx"].get<double>(), w.y + (c.y - offset.y) * layer["sy"].get<double>()};
}

}  // namespace simtest
