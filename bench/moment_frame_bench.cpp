// moment_frame_bench SCRIPT SCENE SAMPLES FRAMES
// Plays a runner script (seed 1) to its end on the headless runner, then
// draws that moment through the desktop renderer on SDL's software renderer
// at the window's default size, in the window's pixel format, SAMPLES times
// FRAMES frames. Prints one line:
//   particles=N quads=Q ms=M
// the particles alive at that moment, the quads drawn and the median
// milliseconds a frame over the samples.
//
// moment_frame_bench --counts SCRIPT SCENE
// Plays the script and prints the particles alive after each of its frames,
// one line a frame (busiest_moment reads them to find a moment two builds
// share).
//
// It uses only what every build since the runner gained its script player
// offers, so scripts/bench.sh builds this same file inside a baseline
// checkout as well (bench/baseline_targets.cmake): both builds then draw the
// very same moment with the very same timing code, and the particle count
// shows that it is the same moment.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/director.h"
#include "engine/particles.h"
#if __has_include("platform/sdl_render/scene_renderer.h")
#include "platform/sdl_render/scene_renderer.h"
#else  // a build that keeps the scene renderer beside the window
#include "platform/sdl/scene_renderer.h"
#endif
#include "sim/game_run.h"
#if __has_include("testing/script.h")
#include "testing/script.h"
#include "testing/script_player.h"
#else  // a build that keeps the script player beside the runner
#include "sim/script.h"
#include "sim/script_player.h"
#endif

namespace {
// The window's default size and its framebuffer's format (32-bit xRGB on X11).
constexpr int kWidth = 576, kHeight = 768;

size_t particlesIn(const kel::Node* n) {
    if (!n) return 0;
    size_t count = 0;
    if (auto* p = dynamic_cast<const kel::ParticleSystem*>(n)) count += p->particles().size();
    for (auto& c : n->children()) count += particlesIn(c.get());
    return count;
}

// A software renderer that is told its surface blits turned and tinted quads
// straight into it, as it does in a window; builds that cannot be told draw
// the way they always have.
template <class Renderer>
std::unique_ptr<Renderer> makeRenderer(SDL_Renderer* sdl, SDL_Surface* surface) {
    if constexpr (std::is_constructible_v<Renderer, SDL_Renderer*, SDL_Surface*>)
        return std::make_unique<Renderer>(sdl, surface);
    else
        return std::make_unique<Renderer>(sdl);
}
}  // namespace

int main(int argc, char** argv) {
    const bool counts = argc == 4 && std::string(argv[1]) == "--counts";
    if (!counts && argc != 5) {
        std::fprintf(stderr, "usage: moment_frame_bench SCRIPT SCENE SAMPLES FRAMES\n"
                             "       moment_frame_bench --counts SCRIPT SCENE\n");
        return 2;
    }
    const char* scriptFile = argv[counts ? 2 : 1];
    std::ifstream file(scriptFile);
    std::optional<kelmora::sim::ScriptError> bad;
    auto script = kelmora::sim::parseScript(file, bad);
    const int samples = counts ? 1 : std::atoi(argv[3]), frames = counts ? 1 : std::atoi(argv[4]);
    if (!file.is_open() || bad) {
        std::fprintf(stderr, "moment_frame_bench: cannot play %s: %s\n", scriptFile,
                     bad ? ("line " + std::to_string(bad->line) + ": " + bad->message).c_str() : "cannot open it");
        return 2;
    }
    if (samples < 1 || frames < 1) {
        std::fprintf(stderr, "moment_frame_bench: SAMPLES and FRAMES must be whole numbers from 1\n");
        return 2;
    }
    kelmora::sim::Options options;
    options.assets = KELMORA_PACK;
    options.firstScene = argv[counts ? 3 : 2];
    std::ostringstream trace;
    kelmora::sim::GameRun game(options, trace);
    kelmora::sim::ScriptPlayer player(std::move(script), game.loop(), game.trace());
    const kel::Director& director = kel::Director::instance();
    auto alive = [&] {
        return particlesIn(director.runningScene()) +
               (director.inTransition() ? particlesIn(director.transition().outgoing) : 0);
    };
    kelmora::sim::ScriptPlayer::Step step;
    while ((step = player.advance()) == kelmora::sim::ScriptPlayer::Step::ShowFrame) {
        game.frame();
        if (counts) std::printf("%zu\n", alive());
    }
    if (step == kelmora::sim::ScriptPlayer::Step::Failed) {
        std::fprintf(stderr, "moment_frame_bench: %s\n", player.error().c_str());
        return 2;
    }
    if (counts) return 0;
    const size_t particles = alive();

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    {
        auto renderer = makeRenderer<kel::sdl::SceneRenderer>(sdl, surface);
        auto draw = [&] {
            renderer->drawFrame();
            SDL_RenderFlush(sdl);  // the software renderer rasterises here
        };
        draw();  // textures are made on the first frame
        std::vector<double> ms;
        for (int s = 0; s < samples; ++s) {
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < frames; ++i) draw();
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                         frames);
        }
        std::nth_element(ms.begin(), ms.begin() + samples / 2, ms.end());
        std::printf("particles=%zu quads=%d ms=%.4f\n", particles, renderer->stats().quads, ms[samples / 2]);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    return 0;
}
