#include "platform/sdl/sdl_lifecycle.h"

#include <cstdio>

#if KELMORA_HAVE_X11
#include <X11/Xlib.h>
#include <unistd.h>
#endif

namespace kel::sdl {

std::optional<InputType> focusChange(const SDL_Event& e) {
    switch (e.type) {
        case SDL_APP_DIDENTERBACKGROUND: return InputType::FocusLost;
        case SDL_APP_WILLENTERFOREGROUND: return InputType::FocusRegained;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: return InputType::FocusLost;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED: return InputType::FocusRegained;
                default: return std::nullopt;
            }
        default: return std::nullopt;
    }
}

#if KELMORA_HAVE_X11
namespace {
// Xlib calls this once the connection is broken; it must not return. Nothing
// of the game is worth saving, and every teardown step would talk to the
// dead server, so the process ends here, skipping the exit handlers. It runs
// on whichever thread was talking to X, inside Xlib, so it touches nothing of
// X or the game: one line to stderr, the buffered log flushed, and out.
int displayLost(Display*) {
    static const char line[] = "[video] the display connection was lost: quitting\n";
    ssize_t ignored = write(STDERR_FILENO, line, sizeof line - 1);
    (void)ignored;
    std::fflush(stdout);
    _exit(1);
}
}  // namespace

void endAtOnceWhenTheDisplayIsLost() { XSetIOErrorHandler(displayLost); }
#else
void endAtOnceWhenTheDisplayIsLost() {}
#endif

}  // namespace kel::sdl
