#pragma once
// The GL driver's name as the probe copy gave it at an earlier start, so a
// later start on the same machine picks its renderer without waiting for the
// copy. The answer is kept with the GPU device nodes it was given on: when
// they differ (a GPU added, removed or renamed) the answer is stale and the
// game waits for the copy again.
#include <cstddef>
#include <optional>
#include <string>

namespace kel::sdl {

// The GPU device nodes under DEVROOT (those hasGpuDevice looks for), sorted
// and joined by spaces; empty when there are none.
std::string gpuDeviceNodes(const std::string& devRoot = "/dev");

// Where the answer is kept: $XDG_CACHE_HOME/kelmora/gl-renderer, else
// $HOME/.cache/kelmora/gl-renderer; empty when neither is set.
std::string glAnswerFile();

// The most an answer file may hold: two short lines.
inline constexpr size_t kMaxGlAnswerBytes = 4096;

// The answer kept in FILE for these device nodes; nothing when the file is
// missing, unreadable, malformed or was written for other nodes. Only a
// regular file is read (safe_file.h: no link followed, no blocking on a FIFO,
// at most kMaxGlAnswerBytes); anything else in its place is logged once and
// ignored.
std::optional<std::string> readGlAnswer(const std::string& file, const std::string& deviceNodes);

// Keeps the answer for these nodes, replacing the file whole (a reader
// never sees half of it; written to a fresh file beside it and renamed, so
// nothing planted under any name is written through). False when it cannot
// be written.
bool writeGlAnswer(const std::string& file, const std::string& deviceNodes, const std::string& glRenderer);

}  // namespace kel::sdl
