// busiest_moment [--costliest] SCRIPT SCENE [COUNTS]
// Plays a runner script (seed 1) on the headless runner, finds the frame with
// the most particles alive, and prints to standard output the same script cut
// off at that frame (its last wait shortened to "frames N"), so that any
// build's runner or benchmark can be taken to that very moment. The frame and
// its particle count go to standard error.
// --costliest: the frame the software renderer takes longest to draw
// instead (the window's size, format and path; each frame drawn five times,
// the least time kept), which is the moment a player waits on.
// COUNTS: another build's particles alive after each frame of the same
// script, one a line (moment_frame_bench --counts). Only frames where both
// builds have as many particles alive are then looked at: the busiest moment
// the two builds share, when the other build does not show all this one
// does (a newer effect, a finale it does not have).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "engine/director.h"
#include "engine/particles.h"
#include "platform/sdl_render/scene_renderer.h"
#include "sim/game_run.h"
#include "testing/script.h"
#include "testing/script_player.h"

namespace {
size_t particlesIn(const kel::Node* n) {
    if (!n) return 0;
    size_t count = 0;
    if (auto* p = dynamic_cast<const kel::ParticleSystem*>(n)) count += p->particles().size();
    for (auto& c : n->children()) count += particlesIn(c.get());
    return count;
}

const char* word(kelmora::sim::Op op) {
    using kelmora::sim::Op;
    switch (op) {
        case Op::Down: return "down";
        case Op::Move: return "move";
        case Op::Up: return "up";
        case Op::KeyBack: return "key back";
        case Op::Background: return "background";
        case Op::Foreground: return "foreground";
        default: return nullptr;  // waits are written as frames; dumps and shots are left out
    }
}
}  // namespace

int main(int argc, char** argv) {
    const bool costliest = argc > 1 && std::string(argv[1]) == "--costliest";
    if (costliest) --argc, ++argv;
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: busiest_moment [--costliest] SCRIPT SCENE [COUNTS]\n");
        return 2;
    }
    std::vector<size_t> other;
    if (argc == 4) {
        std::ifstream counts(argv[3]);
        for (size_t n; counts >> n;) other.push_back(n);
        if (!counts.eof() || other.empty()) {
            std::fprintf(stderr, "busiest_moment: %s is not a list of particle counts\n", argv[3]);
            return 2;
        }
    }
    std::ifstream file(argv[1]);
    std::optional<kelmora::sim::ScriptError> bad;
    auto script = kelmora::sim::parseScript(file, bad);
    if (!file.is_open() || bad) {
        std::fprintf(stderr, "busiest_moment: cannot play %s: %s\n", argv[1],
                     bad ? ("line " + std::to_string(bad->line) + ": " + bad->message).c_str() : "cannot open it");
        return 2;
    }
    kelmora::sim::Options options;
    options.assets = KELMORA_PACK;
    options.firstScene = argv[2];
    std::ostringstream trace;
    long long frame = 0, busiestFrame = 0;
    size_t most = 0, aliveThen = 0;
    double slowest = -1;
    {
        kelmora::sim::GameRun game(options, trace);
        kelmora::sim::ScriptPlayer player(script, game.loop(), game.trace());
        // The window's default size and framebuffer format, drawn as the window draws.
        SDL_Surface* surface = costliest ? SDL_CreateRGBSurfaceWithFormat(0, 576, 768, 32, SDL_PIXELFORMAT_RGB888) : nullptr;
        SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        auto renderer = sdl ? std::make_unique<kel::sdl::SceneRenderer>(sdl, surface) : nullptr;
        while (player.advance() == kelmora::sim::ScriptPlayer::Step::ShowFrame) {
            game.frame();
            ++frame;
            const kel::Director& d = kel::Director::instance();
            size_t alive = particlesIn(d.runningScene()) + (d.inTransition() ? particlesIn(d.transition().outgoing) : 0);
            const bool shared = other.empty() || (static_cast<size_t>(frame) <= other.size() &&
                                                  other[static_cast<size_t>(frame) - 1] == alive);
            if (!renderer) {
                if (shared && alive > most) most = alive, busiestFrame = frame;
                continue;
            }
            double least = 1e9;
            for (int i = 0; i < 5; ++i) {
                const auto start = std::chrono::steady_clock::now();
                renderer->drawFrame();
                SDL_RenderFlush(sdl);
                least = std::min(least, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            }
            if (shared && least > slowest) slowest = least, busiestFrame = frame, aliveThen = alive;
        }
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
    }
    // The script again, up to the busiest frame.
    long long shown = 0;
    for (const auto& c : script) {
        if (shown >= busiestFrame) break;
        if (c.op == kelmora::sim::Op::Wait || c.op == kelmora::sim::Op::Frames) {
            const long long n = std::min(c.frames, busiestFrame - shown);
            std::cout << "frames " << n << "\n";
            shown += n;
        } else if (const char* w = word(c.op)) {
            std::cout << w;
            if (c.op == kelmora::sim::Op::Down || c.op == kelmora::sim::Op::Move || c.op == kelmora::sim::Op::Up)
                std::cout << " " << c.x << " " << c.y;
            std::cout << "\n";
        }
    }
    if (costliest)
        std::fprintf(stderr, "costliest frame %lld of %lld%s: %.3f ms to draw here, %zu particles alive\n",
                     busiestFrame, frame, other.empty() ? "" : " the other build shares", slowest, aliveThen);
    else
        std::fprintf(stderr, "busiest frame %lld of %lld%s: %zu particles alive\n", busiestFrame, frame,
                     other.empty() ? "" : " the other build shares", most);
    return 0;
}
