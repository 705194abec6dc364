#pragma once
// Asset files are named by bare file name and looked up in one folder.
#include <optional>
#include <string>
#include <vector>

namespace kel {

void setAssetRoot(std::string folder);
const std::string& assetRoot();
// Full path of an asset file name (no check that it exists).
std::string assetPath(const std::string& fileName);
bool assetExists(const std::string& fileName);
// Whole file, or nothing if it cannot be read.
std::optional<std::vector<unsigned char>> readAsset(const std::string& fileName);

// Logs a problem with an asset once per file name and kind, however often
// the game asks for it.
void reportAssetProblemOnce(const std::string& kind, const std::string& fileName, const std::string& what);
void forgetReportedAssetProblems();

}  // namespace kel
