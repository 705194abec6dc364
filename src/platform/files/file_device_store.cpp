/*
 * Maps each record name to a file of that name in one folder and leaves the actual reading and
 * replacing to readSmallFile and writeFileWhole. Names are checked before they join the path, so a
 * key can't step out of the folder with a slash or a dot. Failures go through logOnce, which
 * remembers what it has already reported.
 */
#include "platform/files/file_device_store.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/log.h"
#include "platform/files/safe_file.h"

namespace kel::files {

std::string gameDataFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // An empty or relative value falls through to HOME, so records don't depend on the working
    // directory.
    if (data && *data == '/') return std::string(data) + "/kelmora";
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return std::string(home) + "/.local/share/kelmora";
    return {};
}

FileDeviceStore::FileDeviceStore(std::string folder) : folder_(std::move(folder)) {}

void FileDeviceStore::logOnce(std::string_view key, const std::string& what) {
    // The text is part of the entry, so a record that fails in a different way is still reported.
    const std::string entry = std::string(key) + "\n" + what;
    if (!logged_.insert(entry).second) return;
    platformLog("store", what);
}

std::optional<std::string> FileDeviceStore::read(std::string_view key) {
    if (folder_.empty() || !isDeviceStoreKey(key)) return std::nullopt;
    const std::string path = folder_ + "/" + std::string(key);
    SmallFileRead got = readSmallFile(path, kMaxRecordBytes);
    // A missing file leaves the problem empty, so a first launch logs nothing.
    if (!got.problem.empty()) logOnce(key, "the record " + path + " " + got.problem + ": taken as none");
    return std::move(got.bytes);
}

bool FileDeviceStore::write(std::string_view key, std::string_view bytes) {
    if (!isDeviceStoreKey(key) || bytes.size() > kMaxRecordBytes) return false;
    if (folder_.empty()) {
        // The empty key makes this one entry for the whole store, whichever record is refused
        // first.
        logOnce("", "no data folder (neither XDG_DATA_HOME nor HOME is set): records are kept until the game ends");
        return false;
    }
    std::string problem;
    if (writeFileWhole(folder_ + "/" + std::string(key), bytes, &problem)) return true;
    logOnce(key, "cannot keep the record " + std::string(key) + ": " + problem);
    return false;
}

bool FileDeviceStore::remove(std::string_view key) {
    if (folder_.empty() || !isDeviceStoreKey(key)) return true;
    const std::string path = folder_ + "/" + std::string(key);
    if (::unlink(path.c_str()) == 0 || errno == ENOENT || errno == ENOTDIR) return true;
    logOnce(key, "cannot remove the record " + path + ": " + std::strerror(errno));
    return false;
}

}  // namespace kel::files
