#include "engine/assets.h"

#include <fstream>
#include <set>

#include "engine/log.h"

namespace kel {
namespace {
std::string g_root = ".";
std::set<std::string> g_reported;
AssetSource* g_source = nullptr;

bool isBareName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
}
}  // namespace

void setAssetSource(AssetSource* source) { g_source = source; }

void setAssetRoot(std::string folder) { g_root = folder.empty() ? "." : std::move(folder); }
const std::string& assetRoot() { return g_root; }

std::string assetPath(const std::string& fileName) { return g_root + "/" + fileName; }

bool assetExists(const std::string& fileName) {
    if (g_source) return isBareName(fileName) && g_source->exists(fileName);
    std::ifstream f(assetPath(fileName), std::ios::binary);
    return f.good();
}

std::optional<std::vector<unsigned char>> readAsset(const std::string& fileName) {
    // Bare names only: a name that climbs out of the asset folder is refused.
    if (!isBareName(fileName)) return std::nullopt;
    if (g_source) return g_source->read(fileName);
    std::ifstream f(assetPath(fileName), std::ios::binary);
    if (!f) return std::nullopt;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return bytes;
}

void reportAssetProblemOnce(const std::string& kind, const std::string& fileName, const std::string& what) {
    if (!g_reported.insert(kind + "\n" + fileName).second) return;
    log("%s", (kind + " \"" + fileName + "\" " + what).c_str());
}

void forgetReportedAssetProblems() { g_reported.clear(); }

}  // namespace kel
