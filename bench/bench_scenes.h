#pragma once
// What the benchmark programs share: the screens at their busiest, a
// software canvas like the window's, a timer, and the floors a drawn frame
// is compared with.
#include <SDL.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/sdl_render/scene_renderer.h"

namespace bench {

extern const char* const kScreens[7];

void tick(int frames);

// A particle effect that keeps emitting, so every timed frame is as busy.
std::unique_ptr<kel::ParticleSystem> endless(const char* file);

// The screen with every effect it can have alive at once (five celebration
// bursts and twelve spot particles in a surgery, five selection bursts on
// the selection screen), running, panels at rest. Returns its layer.
kel::Layer* runBusiest(const std::string& name);
// The same screen and effects, just started: no frame has run yet.
kel::Layer* startBusiest(const std::string& name);
size_t particleCount(const kel::Node* n);

// An SDL software renderer on a surface (the window's framebuffer is 32-bit
// xRGB on X11), drawing the director's frames.
struct Canvas {
    Canvas(int w, int h, Uint32 format = SDL_PIXELFORMAT_RGB888);
    ~Canvas();
    void frame();  // draws and rasterises one frame
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<kel::sdl::SceneRenderer> renderer;
};

// The window's default size.
constexpr int kWindowW = 576, kWindowH = 768;

// Median wall time of one call, in milliseconds, over `runs` calls after a warm-up.
double medianMs(const std::function<void()>& fn, int runs);

// Two calls timed in turn, `runs` pairs, so that both see the same machine
// (a busy neighbour, a clock change): the median time of each and the median
// of the pairs' ratios a / b, which holds better on a shared machine than
// the ratio of the two medians, since what slows one sample mostly slows
// its partner too.
struct Alternation {
    double aMs = 0, bMs = 0, ratio = 0;
};
Alternation alternate(const std::function<void()>& a, const std::function<void()>& b, int runs);

// The least a frame of `pixels` blended pixels can cost on this machine:
// a plain, vectorised source-over loop over as many pixels, and the time
// the memory traffic alone (read both, write one) takes at the bandwidth
// memcpy measures.
struct BlendFloor {
    double blendMs = 0, bandwidthMs = 0, gibPerSecond = 0;
};
BlendFloor blendFloor(double pixels);
double vectorBlendMs(double pixels);

}  // namespace bench
