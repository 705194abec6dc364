#pragma once
// Which SDL renderer a window draws with. SDL's default is OpenGL whenever a
// GL driver loads, even when that driver is Mesa's software rasteriser; there
// SDL's own software renderer, writing straight into the window's framebuffer,
// draws the same picture at about half the CPU and memory. On a real GPU the
// accelerated renderer is right.
#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>

namespace kel::sdl {

enum class RendererPreference { Automatic, Software, Accelerated };

// "auto", "software" or "accelerated"; nothing for any other word.
std::optional<RendererPreference> parseRendererPreference(std::string_view word);

// Whether a GL_RENDERER string names a driver that rasterises on the CPU.
bool isSoftwareRasteriser(std::string_view glRenderer);

struct RendererDecision {
    bool software = false;
    std::string reason;  // one line for the log
};

// What to draw with, given the preference and what the accelerated renderer
// turned out to be: `accelerated` is false when SDL has none; `glRenderer` is
// the GL_RENDERER string of its context (empty when it is not GL).
RendererDecision decideRenderer(RendererPreference preference, bool accelerated, std::string_view acceleratedName,
                                std::string_view glRenderer);

// Creates the window's renderer as decided above and logs the choice and
// its reason. Null (the reason logged) if no renderer can be made.
SDL_Renderer* createWindowRenderer(SDL_Window* window, RendererPreference preference);

}  // namespace kel::sdl
