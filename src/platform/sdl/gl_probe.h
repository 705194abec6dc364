#pragma once
// Asks the GL driver its name without loading it into the game. Loading
// Mesa's CPU rasteriser (and the LLVM it brings) costs the process some
// 60 MiB that stay mapped after its renderer is gone, so the game asks a
// short-lived copy of itself (`kelmora --gl-renderer`) instead.
#include <optional>
#include <string>

namespace kel::sdl {

// In the copy: opens a hidden GL window, prints its GL_RENDERER string and
// returns the exit status (1 when no GL context can be made). SDL's video
// is already started.
int printGlRenderer();

// Only a program that answers --gl-renderer may be asked (any other, a test
// binary say, would just start again): its main says so first.
void setAnswersGlRendererOption(bool answers);

// In the game: runs that copy and returns what it printed, or nothing when
// it could not run, failed, took more than a few seconds or this program
// does not answer the option.
std::optional<std::string> glRendererOfAnotherProcess();

}  // namespace kel::sdl
