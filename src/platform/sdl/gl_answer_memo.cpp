/*
 * Remembers between runs what the GL driver called itself, in a two-line text file. The list of
 * GPU nodes serves as the key: the caller builds it once, passes it to the read, and passes the
 * same list to the write, which stores it above the driver name. A read succeeds only if the
 * stored list matches character for character.
 */
#include "platform/sdl/gl_answer_memo.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

namespace kel::sdl {
namespace {
constexpr const char* kDevicesPrefix = "devices: ";
constexpr const char* kRendererPrefix = "renderer: ";

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }
}  // namespace

std::string gpuDeviceNodes(const std::string& devRoot) {
    namespace fs = std::filesystem;
    std::vector<std::string> nodes;
    std::error_code error;
    for (const char* node : {"nvidiactl", "dxg"})
        if (fs::exists(devRoot + "/" + node, error)) nodes.push_back(node);
    // With the error code passed in, a missing dri directory gives an empty loop instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(devRoot + "/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) nodes.push_back("dri/" + name);
    }
    // Directory order is unspecified, so unsorted names could make unchanged devices look
    // different. With both kinds present the result reads, for example, "dri/card0 dri/renderD128
    // nvidiactl".
    std::sort(nodes.begin(), nodes.end());
    std::string joined;
    for (const std::string& n : nodes) joined += (joined.empty() ? "" : " ") + n;
    return joined;
}

std::string glAnswerFile() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    // An empty or relative value is passed over, and HOME is tried next under the same test.
    if (cache && *cache == '/') return std::string(cache) + "/kelmora/gl-renderer";
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return std::string(home) + "/.cache/kelmora/gl-renderer";
    return {};
}

std::optional<std::string> readGlAnswer(const std::string& file, const std::string& deviceNodes) {
    if (file.empty()) return std::nullopt;
    std::ifstream in(file);
    std::string devices, renderer;
    // A file that did not open fails here too, on the first getline.
    if (!std::getline(in, devices) || !std::getline(in, renderer)) return std::nullopt;
    if (!startsWith(devices, kDevicesPrefix) || !startsWith(renderer, kRendererPrefix)) return std::nullopt;
    if (devices.substr(std::string(kDevicesPrefix).size()) != deviceNodes) return std::nullopt;
    renderer.erase(0, std::string(kRendererPrefix).size());
    if (renderer.empty()) return std::nullopt;
    return renderer;
}

bool writeGlAnswer(const std::string& file, const std::string& deviceNodes, const std::string& glRenderer) {
    namespace fs = std::filesystem;
    // A line break in the name would spill into a third line, and the reader would return a cut
    // name.
    if (file.empty() || glRenderer.empty() || glRenderer.find('\n') != std::string::npos) return false;
    std::error_code error;
    fs::create_directories(fs::path(file).parent_path(), error);
    // Written beside the file under a name of this process, then renamed over it.
    const std::string partial = file + "." + std::to_string(getpid());
    {
        std::ofstream out(partial, std::ios::trunc);
        out << kDevicesPrefix << deviceNodes << "\n" << kRendererPrefix << glRenderer << "\n";
        if (!out.flush()) {
            fs::remove(partial, error);
            return false;
        }
    }
    // A successful rename clears the error, so an earlier failure from create_directories does not
    // count.
    fs::rename(partial, file, error);
    if (!error) return true;
    fs::remove(partial, error);
    return false;
}

}  // namespace kel::sdl
