/*
 * Formats printf-style text and sends it to the sinks held in the engine context, or to stderr
 * when none is installed. log() and format() share one formatter that measures before it writes,
 * so long lines are not cut off.
 */
#include "engine/log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "engine/engine_context.h"

namespace kel {
namespace {
std::string vformat(const char* fmt, va_list args) {
    va_list copy;
    // Measuring uses up the list it is given, so it runs on a copy and leaves args for the real
    // pass.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return {};
    // One byte more for the terminator: "abc" gives n = 3 and a 4-byte buffer.
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, args);
    return std::string(buf.data(), static_cast<size_t>(n));
}
}  // namespace

void setLogSink(LogSink sink) { EngineContext::get().logSink = std::move(sink); }
void setPlatformLogSink(PlatformLogSink sink) { EngineContext::get().platformLogSink = std::move(sink); }

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = vformat(fmt, args);
    va_end(args);
    const LogSink& sink = EngineContext::get().logSink;
    if (sink) sink(line);
    else std::fprintf(stderr, "%s\n", line.c_str());
}

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string s = vformat(fmt, args);
    va_end(args);
    return s;
}

void platformLog(const char* tag, const std::string& text) {
    const PlatformLogSink& sink = EngineContext::get().platformLogSink;
    if (sink) sink(tag, text);
    else std::fprintf(stderr, "[%s] %s\n", tag, text.c_str());
}

}  // namespace kel
