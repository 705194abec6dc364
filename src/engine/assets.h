#pragma once
// Asset files are named by bare file name and looked up in one folder.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kel {

// No asset file may be larger: a bigger one is broken or hostile. The
// largest the game ships (its music) is under half a MiB.
constexpr std::uintmax_t kMaxAssetBytes = 16u << 20;

void setAssetRoot(std::string folder);
const std::string& assetRoot();
// The one way from an asset name to a file, for every reader (images,
// particle descriptions, sounds, music): a bare name of a file in the asset
// folder, at most kMaxAssetBytes. Nothing otherwise, and `why` says what is
// wrong in words that follow the name in a log line ("is missing").
std::optional<std::string> assetFilePath(const std::string& fileName, std::string* why = nullptr);
// Whole file, or nothing if assetFilePath refuses it or it cannot be read.
std::optional<std::vector<unsigned char>> readAsset(const std::string& fileName, std::string* why = nullptr);

// Logs a problem with an asset once per file name and kind, however often
// the game asks for it.
void reportAssetProblemOnce(const std::string& kind, const std::string& fileName, const std::string& what);
void forgetReportedAssetProblems();

}  // namespace kel
