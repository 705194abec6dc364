#include "platform/sdl/sdl_lifecycle.h"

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

}  // namespace kel::sdl
