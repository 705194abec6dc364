/*
 * Reads a small file under a size cap, and replaces a file by writing a temporary one beside it
 * and renaming that over the old. Both work on descriptors held by Fd, which closes them on early
 * returns. Reading reports through its result: bytes, a problem, or neither when nothing is there.
 * Writing must keep its order of write, fsync, close and rename, because the old file stays
 * untouched until the rename.
 */
#include "platform/files/safe_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kel::files {
namespace {

std::string errorText(int error) { return std::strerror(error); }

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

bool fail(std::string* problem, std::string text) {
    if (problem) *problem = std::move(text);
    return false;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // A short write just loops with the rest; zero counts as failure so the loop can't spin
        // without progress.
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

SmallFileRead readSmallFile(const std::string& path, size_t maxBytes) {
    SmallFileRead result;
    Fd file{::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) return result;
        // ELOOP is how O_NOFOLLOW reports a link as the last part of the path.
        result.problem = error == ELOOP ? "is a link, which is not followed" : "cannot be opened: " + errorText(error);
        return result;
    }
    struct stat info {};
    // Examines the open descriptor, not the path, so the file checked is the one read even if the
    // name is replaced meanwhile.
    if (::fstat(file.fd, &info) != 0) {
        result.problem = "cannot be examined: " + errorText(errno);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.problem = "is not a regular file";
        return result;
    }
    if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > maxBytes) {
        result.problem = "is larger than " + std::to_string(maxBytes) + " bytes";
        return result;
    }
    // Read to one byte past the cap: a file that grows while it is read is
    // refused as well.
    std::string bytes(maxBytes + 1, '\0');
    size_t got = 0;
    while (got < bytes.size()) {
        ssize_t n = ::read(file.fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.problem = "cannot be read: " + errorText(errno);
            return result;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    if (got > maxBytes) {
        result.problem = "is larger than " + std::to_string(maxBytes) + " bytes";
        return result;
    }
    bytes.resize(got);
    result.bytes = std::move(bytes);
    return result;
}

bool writeFileWhole(const std::string& path, std::string_view bytes, std::string* problem) {
    namespace fs = std::filesystem;
    if (path.empty()) return fail(problem, "no file name");
    const fs::path folder = fs::path(path).parent_path();
    std::error_code error;
    if (!folder.empty() && !fs::is_directory(folder, error)) {
        fs::create_directories(folder, error);
        if (error) return fail(problem, "cannot make the folder " + folder.string() + ": " + error.message());
        // Only a folder made here gets owner-only access; an existing one keeps its permissions. A
        // failure here doesn't stop the write.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
    }

    // A fresh file under a random name: O_EXCL refuses any name that exists,
    // a link included, so nothing planted there is written through.
    std::random_device entropy;
    std::string partial;
    Fd out;
    for (int attempt = 0; attempt < 16 && out.fd < 0; ++attempt) {
        // The suffix takes 14 bytes: 5 for ".tmp-", 8 hex digits and the terminator.
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".tmp-%08x", static_cast<unsigned>(entropy()));
        partial = path + suffix;
        out.fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Only a name already taken is worth another try; other errors would most likely repeat.
        if (out.fd < 0 && errno != EEXIST) return fail(problem, "cannot create " + partial + ": " + errorText(errno));
    }
    if (out.fd < 0) return fail(problem, "cannot find a free temporary name beside " + path);

    const bool written = writeAll(out.fd, bytes) && ::fsync(out.fd) == 0;
    // Saved now because close() may overwrite errno before the message is built.
    const int writeError = errno;
    const int closed = ::close(out.fd);
    // Keeps the destructor from closing the number again, which could by then belong to another
    // file.
    out.fd = -1;
    if (!written || closed != 0) {
        ::unlink(partial.c_str());
        return fail(problem, "cannot write " + partial + ": " + errorText(written ? errno : writeError));
    }
    if (::rename(partial.c_str(), path.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(partial.c_str());
        return fail(problem, "cannot replace " + path + ": " + errorText(renameError));
    }
    // The rename itself reaches the disk with its folder.
    Fd dir{::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    // The result is ignored: the new file is already in place, so the write counts as done.
    if (dir.fd >= 0) ::fsync(dir.fd);
    return true;
}

}  // namespace kel::files
