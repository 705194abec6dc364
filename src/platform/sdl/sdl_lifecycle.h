#pragma once
// Window and system events that send the game to the background (minimised,
// hidden, or the app paused by the system) and bring it back. The loop
// reports each change to the game once, however often SDL repeats it.
#include <SDL.h>

#include <optional>

#include "platform/input_event.h"

namespace kel::sdl {

// FocusLost, FocusRegained, or nothing if `e` is neither.
std::optional<InputType> focusChange(const SDL_Event& e);

}  // namespace kel::sdl
