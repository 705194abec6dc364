// busy_frame_bench SCRIPT SCENE FRAMES
// Plays a runner script (seed 1) on the headless runner, then draws the
// moment it ends on, FRAMES times, through the desktop renderer on SDL's
// software renderer at 768 x 1024, on the window's own path (its xRGB
// framebuffer, which the renderer's own blits write), and prints the mean
// milliseconds per frame. bench/web_bench.mjs draws the same moment with WebGL in Chromium
// in the same run, so the two figures sit side by side.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/sdl_render/scene_renderer.h"
#include "sim/game_run.h"
#include "testing/script.h"
#include "testing/script_player.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: busy_frame_bench SCRIPT SCENE FRAMES\n");
        return 2;
    }
    std::ifstream file(argv[1]);
    std::optional<kelmora::sim::ScriptError> bad;
    auto script = kelmora::sim::parseScript(file, bad);
    if (!file.is_open() || bad) {
        std::fprintf(stderr, "busy_frame_bench: cannot play %s\n", argv[1]);
        return 2;
    }
    const int frames = std::atoi(argv[3]);
    kelmora::sim::Options options;
    options.assets = KELMORA_PACK;
    options.firstScene = argv[2];
    std::ostringstream trace;
    kelmora::sim::GameRun game(options, trace);
    kelmora::sim::ScriptPlayer player(std::move(script), game.loop(), game.trace());
    while (player.advance() == kelmora::sim::ScriptPlayer::Step::ShowFrame) game.frame();

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 768, 1024, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    {
        kel::sdl::SceneRenderer renderer(sdl, surface);
        renderer.drawFrame();  // textures are made on the first frame
        SDL_RenderFlush(sdl);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) {
            renderer.drawFrame();
            SDL_RenderFlush(sdl);  // the software renderer rasterises here
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("%.3f ms per frame, %d quads\n", ms / frames, renderer.stats().quads);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    return 0;
}
