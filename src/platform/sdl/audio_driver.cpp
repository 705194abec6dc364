#include "platform/sdl/audio_driver.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace kel::sdl {
namespace {

// The sound libraries SDL loads print their own errors straight to stderr
// (ALSA's a dozen lines, sndio's one) while a driver fails to open a
// device; SDL gives each reason back too, so while drivers are tried the
// process's stderr points at /dev/null and is put back at once after.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

bool tryDriver(const char* name, const std::function<bool(std::string&)>& openDevice, std::string& error) {
    if (name) SDL_SetHint(SDL_HINT_AUDIODRIVER, name);
    const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (name) SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
    if (!started) {
        error = SDL_GetError();
        return false;
    }
    if (openDevice(error)) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

}  // namespace

bool startAudioDriver(const std::function<bool(std::string& error)>& openDevice, std::string* driver,
                      std::string* why) {
    std::string error, reasons;
    const char* asked = std::getenv("SDL_AUDIODRIVER");
    if (asked && *asked) {
        if (tryDriver(nullptr, openDevice, error)) {
            if (driver) *driver = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : asked;
            return true;
        }
        if (why) *why = error;
        return false;
    }
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const char* name = SDL_GetAudioDriver(i);
        if (!name || std::strcmp(name, "dummy") == 0 || std::strcmp(name, "disk") == 0) continue;
        bool works;
        {
            QuietStderr quiet;
            works = tryDriver(name, openDevice, error);
        }
        if (works) {
            if (driver) *driver = name;
            return true;
        }
        reasons += (reasons.empty() ? "" : "; ") + std::string(name) + ": " + error;
    }
    if (why) *why = reasons.empty() ? "SDL has no audio driver" : reasons;
    return false;
}

}  // namespace kel::sdl
