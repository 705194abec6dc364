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

// Where asset bytes come from when not from the folder: a backend whose
// files are not on a file system (an APK, a browser's cache) installs one.
class AssetSource {
public:
    virtual ~AssetSource() = default;
    // The whole file, or nothing if it is missing or unreadable.
    virtual std::optional<std::vector<unsigned char>> read(const std::string& name) = 0;
    virtual bool exists(const std::string& name) = 0;
    // True for a file of the pack whose bytes have not arrived yet (a page
    // still downloading its pack): what is made for it meanwhile is not kept.
    virtual bool arriving(const std::string& name) {
        (void)name;
        return false;
    }
};
// Non-owning; null: the asset folder.
void setAssetSource(AssetSource* source);

void setAssetRoot(std::string folder);
const std::string& assetRoot();

// Every reader (images, particle descriptions, sounds, music) goes through
// one check of the name: a bare file name of the asset folder or source,
// nothing that climbs out of it, present, and no larger than kMaxAssetBytes.
// When one refuses, `why` says so in words that follow the name in a log
// line ("is missing").
//
// The file's path, for a backend whose decoder opens files itself (the
// mixer, FFmpeg). Nothing while an AssetSource is installed: its files have
// no path.
std::optional<std::string> assetFilePath(const std::string& fileName, std::string* why = nullptr);
bool assetExists(const std::string& fileName, std::string* why = nullptr);
// The installed source's file still on its way (AssetSource::arriving).
bool assetArriving(const std::string& fileName);
// Whole file, or nothing if the check refuses it or it cannot be read.
std::optional<std::vector<unsigned char>> readAsset(const std::string& fileName, std::string* why = nullptr);

// Logs a problem with an asset once per file name and kind, however often
// the game asks for it.
void reportAssetProblemOnce(const std::string& kind, const std::string& fileName, const std::string& what);
void forgetReportedAssetProblems();

}  // namespace kel
