/*
 * Turns bare asset names into bytes or paths, from one folder or an installed source, and logs
 * problems once. Existence checks, path lookups and reads share one check, which succeeds with an
 * empty path when a source holds the file. The source, the root and the problems already reported
 * live in EngineContext, so callers share them.
 */
#include "engine/assets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/engine_context.h"
#include "engine/log.h"

namespace kel {
namespace {
const std::string kTooLarge = "is larger than the " + std::to_string(kMaxAssetBytes >> 20) + " MiB an asset may be";

// A name that could reach outside the asset folder: a path, "." or "..".
bool isBareName(const std::string& name) {
    // The explicit length 3 keeps the NUL in the search set; built from the literal alone, the
    // string would stop before it.
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// Returns false so that a caller can record the reason and fail in one expression.
bool refuse(std::string* why, const std::string& what) {
    if (why) *why = what;
    return false;
}

// The one check every reader passes. Finds the file in the folder (its path
// in `path`) or, with a source installed, asks the source (`path` empty).
bool locate(const std::string& fileName, std::string& path, std::string* why) {
    path.clear();
    if (!isBareName(fileName)) return refuse(why, "is not the name of a file in the asset folder");
    const EngineContext& engine = EngineContext::get();
    if (engine.assetSource) return engine.assetSource->exists(fileName) || refuse(why, "is missing");
    std::string candidate = engine.assetRoot + "/" + fileName;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(candidate, ec)) return refuse(why, "is missing");
    // The error_code overload does not throw, so a file that vanishes after the test above counts
    // as missing.
    auto size = std::filesystem::file_size(candidate, ec);
    if (ec) return refuse(why, "is missing");
    if (size > kMaxAssetBytes) return refuse(why, kTooLarge);
    path = std::move(candidate);
    return true;
}
}  // namespace

void setAssetSource(AssetSource* source) { EngineContext::get().assetSource = source; }

// An empty folder becomes ".", because "" + "/" + name would point at the file system's root.
void setAssetRoot(std::string folder) { EngineContext::get().assetRoot = folder.empty() ? "." : std::move(folder); }
const std::string& assetRoot() { return EngineContext::get().assetRoot; }

std::optional<std::string> assetFilePath(const std::string& fileName, std::string* why) {
    std::string path;
    if (!locate(fileName, path, why)) return std::nullopt;
    if (path.empty()) {
        refuse(why, "has no file path: the assets come from the platform");
        return std::nullopt;
    }
    return path;
}

bool assetExists(const std::string& fileName, std::string* why) {
    std::string path;
    return locate(fileName, path, why);
}

bool assetArriving(const std::string& fileName) {
    AssetSource* source = EngineContext::get().assetSource;
    return source && source->arriving(fileName);
}

std::optional<std::vector<unsigned char>> readAsset(const std::string& fileName, std::string* why) {
    std::string path;
    if (!locate(fileName, path, why)) return std::nullopt;
    if (path.empty()) {
        auto bytes = EngineContext::get().assetSource->read(fileName);
        // The check only asked the source whether the file exists, so its size is tested here,
        // once the bytes are in hand.
        if (!bytes) refuse(why, "cannot be read");
        else if (bytes->size() > kMaxAssetBytes) refuse(why, kTooLarge);
        else return bytes;
        return std::nullopt;
    }
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    std::ifstream f(path, std::ios::binary);
    if (ec || !f) {
        refuse(why, "cannot be read");
        return std::nullopt;
    }
    // Never more than the cap, even if the file grew since it was checked.
    std::vector<unsigned char> bytes(static_cast<size_t>(std::min(size, kMaxAssetBytes)));
    f.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // If the file shrank from 100 bytes to 60 after it was measured, gcount is 60 and the zero
    // padding is cut off.
    bytes.resize(static_cast<size_t>(f.gcount()));
    return bytes;
}

void reportAssetProblemOnce(const std::string& kind, const std::string& fileName, const std::string& what) {
    // insert().second is false for a pair already reported.
    if (!EngineContext::get().reportedAssetProblems.insert(kind + "\n" + fileName).second) return;
    // Passed as an argument, a "%" in a file name is not read as a format.
    log("%s", (kind + " \"" + fileName + "\" " + what).c_str());
}

void forgetReportedAssetProblems() { EngineContext::get().reportedAssetProblems.clear(); }

}  // namespace kel
