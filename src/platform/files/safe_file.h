#pragma once
// Small files the game keeps for itself (the device store's records, the GL
// driver's answer), read and written so that nothing planted in their place
// can hang, bloat or redirect the game: a file is read only when it is a
// regular file reached without following a link, opened without blocking
// (a FIFO cannot hold the game in open()), and no larger than its cap; it is
// written to a fresh file of its own in the same folder (O_CREAT | O_EXCL |
// O_NOFOLLOW, so a link planted under the temporary name is never written
// through), flushed to the disk and renamed over the old one, so a reader
// sees the old bytes or the new ones and never half.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kel::files {

struct SmallFileRead {
    std::optional<std::string> bytes;  // the whole file, when it could be read
    // Why it was not read: empty when the file is simply not there, else a
    // sentence for the log ("is not a regular file", "is larger than 4096 bytes").
    std::string problem;
};

SmallFileRead readSmallFile(const std::string& path, size_t maxBytes);

// Replaces PATH whole with BYTES, making its folder (private to the user)
// when missing. False, with the reason in *problem, when it cannot.
bool writeFileWhole(const std::string& path, std::string_view bytes, std::string* problem = nullptr);

}  // namespace kel::files
