#pragma once
#include "platform/sdl/desktop_options.h"

namespace kel::sdl {

// The game in a window until the player quits (or `quitAfter` passes).
// Exit status: 0 after a normal quit, 1 if no window could be opened.
int runDesktop(const DesktopOptions& options);

}  // namespace kel::sdl
