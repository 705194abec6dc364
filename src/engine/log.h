#pragma once
// Engine debug log. Lines go to the installed sink (the runner's trace, the
// desktop's stderr); with no sink they go to stderr.
#include <functional>
#include <string>

namespace kel {

using LogSink = std::function<void(const std::string& line)>;

void setLogSink(LogSink sink);

// printf-style; the formatted line goes to the sink without a trailing newline.
void log(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Formatted string creation, the same formatting as log().
std::string format(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// The platform log (Android's logcat on a device): priority-tagged lines.
using PlatformLogSink = std::function<void(const std::string& tag, const std::string& text)>;
void setPlatformLogSink(PlatformLogSink sink);
void platformLog(const char* tag, const std::string& text);

}  // namespace kel
