#pragma once
// Command line of the desktop game.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/sdl/renderer_choice.h"

namespace kel::sdl {

struct DesktopOptions {
    std::string assets;             // asset folder
    std::string scene;              // empty: the title screen
    std::optional<uint64_t> seed;   // empty: a fresh seed each launch
    double quitAfter = 0;           // seconds of running before a clean exit; 0: never (CI)
    RendererPreference renderer = RendererPreference::Automatic;
};

// False with a message naming the bad argument.
bool parseDesktopOptions(int argc, char** argv, DesktopOptions& out, std::string& error);
const char* desktopUsage();

}  // namespace kel::sdl
