#pragma once
// Asset files are named by bare file name and looked up in one folder.
#include <optional>
#include <string>
#include <vector>

namespace kel {

// Where asset bytes come from when not from the folder: a backend whose
// files are not on a file system (an APK, a browser's cache) installs one.
class AssetSource {
public:
    virtual ~AssetSource() = default;
    // The whole file, or nothing if it is missing or unreadable.
    virtual std::optional<std::vector<unsigned char>> read(const std::string& name) = 0;
    virtual bool exists(const std::string& name) = 0;
};
// Non-owning; null: the asset folder.
void setAssetSource(AssetSource* source);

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
