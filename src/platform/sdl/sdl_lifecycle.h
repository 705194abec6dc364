#pragma once
// Window and system events that send the game to the background (minimised,
// hidden, or the app paused by the system) and bring it back. The loop
// reports each change to the game once, however often SDL repeats it.
// Also the end of the game when its display goes away.
#include <SDL.h>

#include <optional>

#include "platform/input_event.h"

namespace kel::sdl {

// FocusLost, FocusRegained, or nothing if `e` is neither.
std::optional<InputType> focusChange(const SDL_Event& e);

// When the X server goes away under the game (logout, a killed display),
// Xlib's default is to call exit(), whose handlers then close the window on
// the dead connection and wait for an answer that never comes, spinning for
// ever. This makes a lost display end the process at once instead, with a
// log line and without running those handlers. Harmless without X11.
void endAtOnceWhenTheDisplayIsLost();

}  // namespace kel::sdl
