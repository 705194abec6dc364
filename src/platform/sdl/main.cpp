// kelmora [--assets DIR] [--scene NAME] [--seed N] [--quit-after SECONDS]
// The game in a desktop window.
#include <cstdio>

#include "platform/sdl/desktop_app.h"

#ifndef KELMORA_DEFAULT_ASSETS
#define KELMORA_DEFAULT_ASSETS "pack"
#endif

int main(int argc, char** argv) {
    kel::sdl::DesktopOptions options;
    options.assets = KELMORA_DEFAULT_ASSETS;
    std::string error;
    if (!kel::sdl::parseDesktopOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "kelmora: %s\n%s\n", error.c_str(), kel::sdl::desktopUsage());
        return 2;
    }
    return kel::sdl::runDesktop(options);
}
