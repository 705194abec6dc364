#pragma once
// Asks the GL driver its name without loading it into the game. Loading
// Mesa's CPU rasteriser (and the LLVM it brings) costs the process some
// 60 MiB that stay mapped after its renderer is gone, so the game asks a
// short-lived copy of itself (`kelmora --gl-renderer`) instead.
#include <optional>
#include <string>

namespace kel::sdl {

// The GL_RENDERER string of the GL context current on this thread; empty
// when there is none or it does not say.
std::string currentGlRenderer();

// In the copy: opens a hidden GL window, prints its GL_RENDERER string and
// returns the exit status (1 when no GL context can be made). SDL's video
// is already started.
int printGlRenderer();

// Whether the machine has a device node a hardware GL driver works through
// (a DRM card or render node under DEVROOT/dri, NVIDIA's nvidiactl, WSL's
// dxg). Without one every GL driver rasterises on the CPU, and the game
// neither asks the copy nor waits for it. True where it cannot be told.
bool hasGpuDevice(const std::string& devRoot = "/dev");

// In the game, first thing: starts the copy, so that it works while the
// game starts. Only the main of a program that answers --gl-renderer may
// call it (any other, a test binary say, would just start again).
void startGlRendererProbe();

// What the copy printed, waiting for it a few seconds at most; nothing when
// it was not started, could not run, failed or hung.
std::optional<std::string> glRendererOfAnotherProcess();

// Leaves the copy to a thread that keeps its answer in FILE for these device
// nodes (gl_answer_memo.h), for the next start; returns at once.
void keepGlRendererAnswerLater(const std::string& file, const std::string& deviceNodes);

}  // namespace kel::sdl
