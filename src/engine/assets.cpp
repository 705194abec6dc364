#include "engine/assets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/log.h"

namespace kel {
namespace {
std::string g_root = ".";
std::set<std::string> g_reported;
const std::string kTooLarge = "is larger than the " + std::to_string(kMaxAssetBytes >> 20) + " MiB an asset may be";

// A name that could reach outside the asset folder: a path, "." or "..".
bool isBareName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}
}  // namespace

void setAssetRoot(std::string folder) { g_root = folder.empty() ? "." : std::move(folder); }
const std::string& assetRoot() { return g_root; }

std::optional<std::string> assetFilePath(const std::string& fileName, std::string* why) {
    auto refuse = [why](const char* what) -> std::optional<std::string> {
        if (why) *why = what;
        return std::nullopt;
    };
    if (!isBareName(fileName)) return refuse("is not the name of a file in the asset folder");
    std::string path = g_root + "/" + fileName;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return refuse("is missing");
    auto size = std::filesystem::file_size(path, ec);
    if (ec) return refuse("is missing");
    if (size > kMaxAssetBytes) return refuse(kTooLarge.c_str());
    return path;
}

std::optional<std::vector<unsigned char>> readAsset(const std::string& fileName, std::string* why) {
    auto path = assetFilePath(fileName, why);
    if (!path) return std::nullopt;
    std::error_code ec;
    auto size = std::filesystem::file_size(*path, ec);
    std::ifstream f(*path, std::ios::binary);
    if (ec || !f) {
        if (why) *why = "cannot be read";
        return std::nullopt;
    }
    // Never more than the cap, even if the file grew since it was checked.
    std::vector<unsigned char> bytes(static_cast<size_t>(std::min(size, kMaxAssetBytes)));
    f.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(f.gcount()));
    return bytes;
}

void reportAssetProblemOnce(const std::string& kind, const std::string& fileName, const std::string& what) {
    if (!g_reported.insert(kind + "\n" + fileName).second) return;
    log("%s", (kind + " \"" + fileName + "\" " + what).c_str());
}

void forgetReportedAssetProblems() { g_reported.clear(); }

}  // namespace kel
