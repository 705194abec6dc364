#pragma once
// Command line of the desktop game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/renderer_choice.h"

namespace kel::sdl {

struct DesktopOptions {
    std::string assets;             // asset folder
    std::string scene;              // empty: the title screen
    std::optional<uint64_t> seed;   // empty: a fresh seed each launch
    double quitAfter = 0;           // seconds of running before a clean exit; 0: never (CI)
    RendererPreference renderer = RendererPreference::Automatic;
    bool printGlRenderer = false;   // --gl-renderer: print the GL driver's name and exit
};

// False with a message naming the bad argument. `screens`: the names
// --scene may give (the game's screens, known to the caller).
bool parseDesktopOptions(int argc, char** argv, const std::vector<std::string>& screens, DesktopOptions& out,
                         std::string& error);
const char* desktopUsage();

}  // namespace kel::sdl
