#include "platform/sdl/sdl_lifecycle.h"

namespace kel::sdl {

bool Lifecycle::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_APP_DIDENTERBACKGROUND: toBackground(); return true;
        case SDL_APP_WILLENTERFOREGROUND: toForeground(); return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: toBackground(); return true;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED: toForeground(); return true;
                default: return false;
            }
        default: return false;
    }
}

void Lifecycle::toBackground() {
    if (background_) return;
    background_ = true;
    app_.applicationDidEnterBackground();
}

void Lifecycle::toForeground() {
    if (!background_) return;
    background_ = false;
    app_.applicationWillEnterForeground();
}

}  // namespace kel::sdl
