/*
 * Remembers the GL renderer's name between starts in a two-line text file: the GPU device nodes,
 * then the name. gpuDeviceNodes builds the string that readGlAnswer compares with the stored first
 * line, and glAnswerFile picks the path. An empty path turns both reading and writing into a quiet
 * refusal.
 */
#include "platform/sdl/gl_answer_memo.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "engine/log.h"
#include "platform/files/safe_file.h"

namespace kel::sdl {
namespace {
const std::string kDevicesPrefix = "devices: ";
const std::string kRendererPrefix = "renderer: ";

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }
}  // namespace

std::string gpuDeviceNodes(const std::string& devRoot) {
    namespace fs = std::filesystem;
    std::vector<std::string> nodes;
    std::error_code error;
    for (const char* node : {"nvidiactl", "dxg"})
        if (fs::exists(devRoot + "/" + node, error)) nodes.push_back(node);
    // Given an error code, a missing dri folder yields an empty range instead of an exception.
    for (const auto& entry : fs::directory_iterator(devRoot + "/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) nodes.push_back("dri/" + name);
    }
    // Directory order is unspecified; sorting makes the same nodes always give the same string,
    // such as "dri/card0 dri/renderD128 nvidiactl".
    std::sort(nodes.begin(), nodes.end());
    std::string joined;
    for (const std::string& n : nodes) joined += (joined.empty() ? "" : " ") + n;
    return joined;
}

std::string glAnswerFile() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    // A relative path is passed over, as the file would then depend on the working directory.
    if (cache && *cache == '/') return std::string(cache) + "/kelmora/gl-renderer";
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return std::string(home) + "/.cache/kelmora/gl-renderer";
    return {};
}

std::optional<std::string> readGlAnswer(const std::string& file, const std::string& deviceNodes) {
    if (file.empty()) return std::nullopt;
    files::SmallFileRead got = files::readSmallFile(file, kMaxGlAnswerBytes);
    if (!got.problem.empty()) {
        // Said once a run: the file stays as it is (it is not ours to
        // remove), and every start just asks the copy again.
        static std::atomic<bool> said{false};
        // exchange returns the old value, so just the first caller logs, even with several
        // threads.
        if (!said.exchange(true)) kel::platformLog("video", "the GL answer " + file + " " + got.problem + ": ignored");
        return std::nullopt;
    }
    if (!got.bytes) return std::nullopt;
    std::istringstream in(*got.bytes);
    std::string devices, renderer;
    if (!std::getline(in, devices) || !std::getline(in, renderer)) return std::nullopt;
    if (!startsWith(devices, kDevicesPrefix) || !startsWith(renderer, kRendererPrefix)) return std::nullopt;
    // The match is exact: an answer kept for "dri/card0" is dropped once the node is "dri/card1".
    if (devices.substr(kDevicesPrefix.size()) != deviceNodes) return std::nullopt;
    renderer.erase(0, kRendererPrefix.size());
    if (renderer.empty()) return std::nullopt;
    return renderer;
}

bool writeGlAnswer(const std::string& file, const std::string& deviceNodes, const std::string& glRenderer) {
    // A newline inside the name would push its rest onto a third line, which readGlAnswer does not
    // read.
    if (file.empty() || glRenderer.empty() || glRenderer.find('\n') != std::string::npos) return false;
    const std::string text = kDevicesPrefix + deviceNodes + "\n" + kRendererPrefix + glRenderer + "\n";
    // The same limit is passed to the read, so a longer text could not be read back.
    if (text.size() > kMaxGlAnswerBytes) return false;
    // Called from the probe's own thread too, so it says nothing: a start
    // that finds no answer simply asks again.
    return files::writeFileWhole(file, text);
}

}  // namespace kel::sdl
