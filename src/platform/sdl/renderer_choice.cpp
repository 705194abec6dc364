#include "platform/sdl/renderer_choice.h"

#include <algorithm>
#include <cctype>

#include "engine/log.h"
#include "platform/sdl/gl_answer_memo.h"
#include "platform/sdl/gl_probe.h"

namespace kel::sdl {
namespace {
bool containsNoCase(std::string_view text, std::string_view word) {
    auto it = std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it != text.end();
}

// The GL_RENDERER string of the context SDL's GL renderer has just made
// current; empty for renderers that are not GL.
std::string glRendererOf(std::string_view rendererName) {
    return rendererName.substr(0, 6) == "opengl" ? currentGlRenderer() : std::string();
}

int softwareDriverIndex() {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string_view(info.name) == "software") return i;
    }
    return -1;
}

constexpr Uint32 kWanted = SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE;
}  // namespace

std::optional<RendererPreference> parseRendererPreference(std::string_view word) {
    if (word == "auto") return RendererPreference::Automatic;
    if (word == "software") return RendererPreference::Software;
    if (word == "accelerated") return RendererPreference::Accelerated;
    return std::nullopt;
}

bool isSoftwareRasteriser(std::string_view glRenderer) {
    // Mesa's CPU drivers; the old swrast driver calls itself "Software Rasterizer".
    for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (containsNoCase(glRenderer, name)) return true;
    return false;
}

RendererDecision decideRenderer(RendererPreference preference, bool accelerated, std::string_view acceleratedName,
                                std::string_view glRenderer) {
    const std::string name(acceleratedName), gl(glRenderer);
    if (preference == RendererPreference::Software) return {true, "software: asked for on the command line"};
    if (!accelerated)
        return {true, preference == RendererPreference::Accelerated
                          ? "software: accelerated was asked for, but SDL has no accelerated renderer here"
                          : "software: SDL has no accelerated renderer here"};
    if (preference == RendererPreference::Accelerated)
        return {false, name + ": asked for on the command line" + (gl.empty() ? "" : " (GL: " + gl + ")")};
    if (isSoftwareRasteriser(gl)) return {true, "software: the GL driver rasterises on the CPU (" + gl + ")"};
    return {false, name + ": accelerated" + (gl.empty() ? "" : " (GL: " + gl + ")")};
}

namespace {
std::optional<std::string> glRendererAnswer() {
    const std::string file = glAnswerFile(), devices = gpuDeviceNodes();
    if (auto remembered = readGlAnswer(file, devices)) {
        kel::platformLog("video", "GL driver as the last start found it: " + *remembered);
        keepGlRendererAnswerLater(file, devices);
        return remembered;
    }
    auto answer = glRendererOfAnotherProcess();
    if (answer && !answer->empty()) writeGlAnswer(file, devices, *answer);
    return answer;
}

SDL_Renderer* createSoftwareRenderer(SDL_Window* window, const std::string& reason) {
    // Draw straight into the window's own framebuffer; without this SDL
    // would present the software picture through a GL texture again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* software = SDL_CreateRenderer(window, softwareDriverIndex(), kWanted);
    if (!software) software = SDL_CreateRenderer(window, softwareDriverIndex(), 0);
    if (!software) software = SDL_CreateRenderer(window, -1, 0);  // anything that draws
    if (!software) {
        kel::platformLog("video", std::string("cannot make a software renderer: ") + SDL_GetError());
        return nullptr;
    }
    kel::platformLog("video", "renderer: " + reason);
    return software;
}
}  // namespace

SDL_Renderer* createWindowRenderer(SDL_Window* window, RendererPreference preference) {
    // No device a GPU driver could use: GL would rasterise on the CPU, which
    // the software renderer does better, and nothing needs asking.
    if (preference == RendererPreference::Automatic && !hasGpuDevice())
        return createSoftwareRenderer(window, "software: no GPU device here (/dev/dri, /dev/nvidiactl, /dev/dxg)");
    SDL_Renderer* accelerated = nullptr;
    std::string name, gl;
    // Asked first in another process, so that a CPU rasteriser never loads
    // into this one; anything else is checked here on the renderer itself.
    // What the copy said at an earlier start on these devices is used at
    // once, and the copy's answer now is kept for the next start.
    std::optional<std::string> elsewhere;
    if (preference == RendererPreference::Automatic) elsewhere = glRendererAnswer();
    if (elsewhere && isSoftwareRasteriser(*elsewhere)) {
        name = "opengl";
        gl = *elsewhere;
    } else if (preference != RendererPreference::Software) {
        accelerated = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | kWanted);
        if (!accelerated) accelerated = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        SDL_RendererInfo info;
        if (accelerated && SDL_GetRendererInfo(accelerated, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED)) {
            name = info.name;
            gl = glRendererOf(name);
        } else if (accelerated) {
            SDL_DestroyRenderer(accelerated);
            accelerated = nullptr;
        }
    }
    RendererDecision decision = decideRenderer(preference, accelerated != nullptr || !name.empty(), name, gl);
    if (!decision.software) {
        kel::platformLog("video", "renderer: " + decision.reason);
        return accelerated;
    }
    if (accelerated) SDL_DestroyRenderer(accelerated);
    return createSoftwareRenderer(window, decision.reason);
}

}  // namespace kel::sdl
