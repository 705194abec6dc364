// What one moment of a runner script costs the software renderer, against
// the least its pixels can cost, and how that cost grows (this build only;
// scripts/bench.sh prints it):
//
// moment_floor floor SCRIPT SCENE
//   Plays the script (seed 1) to its end, then sorts every pixel the frame's
//   quads cover (each quad's own, overlaps counted each time) by what it
//   needs: nothing (no alpha once tinted: skipped), a copy (full alpha,
//   untinted, not additive) or a blend (everything else). The floor is a
//   vectorised blend of exactly the blended ones plus a memcpy of exactly the
//   copied ones, over buffers of one window (what a frame's target is), warm
//   in cache as the frame's own are (frame and floor timed in turns, the
//   ratio the median of the turns'); beside it, the old floor: as many
//   blends as the quads' boxes hold, and the memory traffic at memcpy's
//   bandwidth out of a buffer larger than the caches. Prints one line:
//     blend=B copy=C skip=S floor_ms=F frame_ms=M ratio=R box_pixels=P box_blend_ms=X bandwidth_ms=Y gib_s=G
//
// moment_floor sizes SCRIPT SCENE
//   The same moment drawn at the window's size, a tablet's, a tall phone's
//   and a large tablet's: one line each, "size=WxH ms=M ns_per_pixel=N".
//
// moment_floor still SCRIPT SCENE FRAMES
//   After the script, FRAMES more frames of the screen left alone, drawn as
//   the window draws them: whole, then redrawn by damage; "damage=0|1
//   ms_per_frame=M" for each.
//
// moment_floor particles
//   The face surgery's stress scene (every effect alive at once, endless:
//   no playthrough reaches it) with its emitters 1, 2, 4 and 8 times over:
//   one line each, "emitters=xK particles=P draw_ms=D update_ms=U
//   draw_us_per_particle=A update_ns_per_particle=B" (the particles said to
//   be held when the engine's budget keeps them under what the emitters make).
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_scenes.h"
#include "engine/director.h"
#include "engine/draw_list.h"
#include "engine/image.h"
#include "engine/particles.h"
#include "game/app/screen_registry.h"
#include "game/core/game_state.h"
#include "platform/render/frame_mapping.h"
#include "sim/game_run.h"
#include "testing/script.h"
#include "testing/script_player.h"

namespace {

struct Counts {
    double blend = 0, copy = 0, skip = 0;
};

inline uint32_t div255(uint32_t v) { return (v + 1 + (v >> 8)) >> 8; }

// Every pixel centre inside the quad, with its nearest texel's alpha once tinted.
void classify(const kel::DrawQuad& q, const kel::render::FrameMapping& m, int w, int h, Counts& c) {
    if (q.a == 0) return;
    const kel::Image* img = q.image;
    if (img && img->rgba.empty() && !kel::ImageCache::instance().reloadPixels(*img)) return;
    kel::Vec2 p[4];
    for (int k = 0; k < 4; ++k) p[k] = m.toPixels(q.corners[k]);
    const double ex = p[1].x - p[0].x, ey = p[1].y - p[0].y, fx = p[3].x - p[0].x, fy = p[3].y - p[0].y;
    const double det = ex * fy - ey * fx;
    if (std::fabs(det) < 1e-9) return;
    double x0 = p[0].x, x1 = x0, y0 = p[0].y, y1 = y0;
    for (int k = 1; k < 4; ++k)
        x0 = std::min<double>(x0, p[k].x), x1 = std::max<double>(x1, p[k].x), y0 = std::min<double>(y0, p[k].y),
        y1 = std::max<double>(y1, p[k].y);
    const int xb = std::max(0, static_cast<int>(std::floor(x0))), xe = std::min(w, static_cast<int>(std::ceil(x1)));
    const int yb = std::max(0, static_cast<int>(std::floor(y0))), ye = std::min(h, static_cast<int>(std::ceil(y1)));
    const bool white = q.r == 255 && q.g == 255 && q.b == 255;
    for (int y = yb; y < ye; ++y)
        for (int x = xb; x < xe; ++x) {
            const double dx = x + 0.5 - p[0].x, dy = y + 0.5 - p[0].y;
            const double s = (dx * fy - dy * fx) / det, t = (ex * dy - ey * dx) / det;
            if (s < 0 || s >= 1 || t < 0 || t >= 1) continue;
            uint32_t a = q.a;
            if (img) {
                const double u = q.u[0] + (q.u[1] - q.u[0]) * s + (q.u[3] - q.u[0]) * t;
                const double v = q.v[0] + (q.v[1] - q.v[0]) * s + (q.v[3] - q.v[0]) * t;
                const int tu = std::clamp(static_cast<int>(std::floor(u * img->width)), 0, img->width - 1);
                const int tv = std::clamp(static_cast<int>(std::floor(v * img->height)), 0, img->height - 1);
                a = div255(img->rgba[(static_cast<size_t>(tv) * img->width + tu) * 4 + 3] * a);
            }
            if (a == 0) c.skip += 1;
            else if (a == 255 && white && !q.additive) c.copy += 1;
            else c.blend += 1;
        }
}

// The floor's blend: source over destination, 8 bits a channel, whole words
// so that the compiler vectorises it (AVX2 where the machine has it).
__attribute__((target_clones("avx2", "default"))) void blendRow(const uint32_t* src, uint32_t* dst, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const uint32_t s = src[i], d = dst[i], a = s >> 24, rest = 255 - a;
        const uint32_t redBlue = (((s & 0xff00ffu) * a + (d & 0xff00ffu) * rest + 0xff00ffu) >> 8) & 0xff00ffu;
        const uint32_t green = (((s >> 8) & 0xffu) * a + ((d >> 8) & 0xffu) * rest + 0xffu) & 0xff00u;
        dst[i] = redBlue | green | (d & 0xff000000u);
    }
}

// The floor's work, on buffers made once.
struct ExactFloor {
    ExactFloor(double blend, double copy)
        : screen(static_cast<size_t>(bench::kWindowW) * bench::kWindowH),
          src(screen),
          dst(screen, 0x28282828u),
          from(screen, 0x11223344u),
          nb(static_cast<size_t>(blend)),
          nc(static_cast<size_t>(copy)) {
        for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint32_t>(i * 0x9E3779B1u + (i >> 9));
    }
    void run() {
        for (size_t done = 0; done < nb;) {
            const size_t n = std::min(screen, nb - done);
            blendRow(src.data(), dst.data(), n);
            done += n;
        }
        for (size_t done = 0; done < nc;) {
            const size_t n = std::min(screen, nc - done);
            std::memcpy(dst.data(), from.data(), n * 4);
            done += n;
        }
    }
    size_t screen;
    std::vector<uint32_t> src, dst, from;
    size_t nb, nc;
};

// Plays the script to its end on the headless runner; false (said) if it cannot.
bool play(const char* file, const char* scene, std::unique_ptr<kelmora::sim::GameRun>& game, std::ostringstream& trace) {
    std::ifstream in(file);
    std::optional<kelmora::sim::ScriptError> bad;
    auto script = kelmora::sim::parseScript(in, bad);
    if (!in.is_open() || bad) {
        std::fprintf(stderr, "moment_floor: cannot play %s\n", file);
        return false;
    }
    kelmora::sim::Options options;
    options.assets = KELMORA_PACK;
    options.firstScene = scene;
    game = std::make_unique<kelmora::sim::GameRun>(options, trace);
    kelmora::sim::ScriptPlayer player(std::move(script), game->loop(), game->trace());
    kelmora::sim::ScriptPlayer::Step step;
    while ((step = player.advance()) == kelmora::sim::ScriptPlayer::Step::ShowFrame) game->frame();
    if (step == kelmora::sim::ScriptPlayer::Step::Failed) {
        std::fprintf(stderr, "moment_floor: %s\n", player.error().c_str());
        return false;
    }
    return true;
}

// Median milliseconds of a frame of what the director shows, at w x h in the window's format and path.
double frameMs(int w, int h) {
    bench::Canvas canvas(w, h);
    canvas.frame();  // textures and steady scaled copies are made on the first frames
    canvas.frame();
    std::vector<double> ms;
    for (int s = 0; s < 15; ++s) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 10; ++i) canvas.frame();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / 10);
    }
    std::nth_element(ms.begin(), ms.begin() + 7, ms.end());
    return ms[7];
}

kel::Layer* stressTimes(int times) {
    kelmora::gameState().isiphone5 = true;
    kelmora::gameState().i5_height = 66;
    kel::Director::instance().reset();
    auto scene = kelmora::createScreenByName("Face_SurgeryView");
    auto* layer = static_cast<kel::Layer*>(scene->children().front().get());
    for (int k = 0; k < times; ++k) {
        for (int i = 0; i < 5; ++i) layer->addChild(bench::endless("yanhua.plist"), 100)->setPosition(200 + 90 * i, 500);
        for (int i = 0; i < 12; ++i)
            layer->addChild(bench::endless("Tool_Completion.plist"), 1000)->setPosition(250 + 20 * i, 450 + 25 * (i % 4));
    }
    kel::Director::instance().runWithScene(std::move(scene));
    bench::tick(150);
    return layer;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "particles" && argc == 2) {
        kel::setAssetRoot(KELMORA_PACK);
        double once = 0;
        for (int times : {1, 2, 4, 8}) {
            kel::Layer* layer = stressTimes(times);
            const double particles = static_cast<double>(bench::particleCount(layer));
            if (times == 1) once = particles;
            const double draw = frameMs(bench::kWindowW, bench::kWindowH);
            const double update = bench::medianMs([] { bench::tick(1); }, 61);
            // Fewer than the emitters would make: the engine's particle budget holds them back.
            std::printf("emitters=x%d particles=%.0f%s draw_ms=%.4f update_ms=%.4f draw_us_per_particle=%.3f "
                        "update_ns_per_particle=%.2f\n",
                        times, particles, particles < 0.9 * times * once ? " (held by the particle budget)" : "", draw,
                        update, 1000 * draw / particles, 1e6 * update / particles);
            std::fflush(stdout);
        }
        // The scene goes while the game's globals it unhooks from still exist.
        kel::Director::instance().reset();
        return 0;
    }
    if (mode == "still" && argc == 5) {
        // What a window spends drawing a screen left alone for FRAMES frames
        // after the script, whole frames against frames redrawn by damage.
        std::unique_ptr<kelmora::sim::GameRun> game;
        std::ostringstream trace;
        if (!play(argv[2], argv[3], game, trace)) return 2;
        const int frames = std::atoi(argv[4]);
        for (bool damage : {false, true}) {
            bench::Canvas canvas(bench::kWindowW, bench::kWindowH);
            canvas.renderer->trackDamage(damage);
            double ms = 0;
            for (int i = 0; i < frames; ++i) {
                game->frame();
                const auto start = std::chrono::steady_clock::now();
                canvas.frame();
                ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            }
            std::printf("damage=%d ms_per_frame=%.4f\n", damage, ms / frames);
        }
        return 0;
    }
    if ((mode != "floor" && mode != "sizes") || argc != 4) {
        std::fprintf(stderr, "usage: moment_floor floor|sizes SCRIPT SCENE\n       moment_floor particles\n");
        return 2;
    }
    std::unique_ptr<kelmora::sim::GameRun> game;
    std::ostringstream trace;
    if (!play(argv[2], argv[3], game, trace)) return 2;
    if (mode == "sizes") {
        const int sizes[4][2] = {{576, 768}, {768, 1024}, {1170, 2532}, {1536, 2048}};
        for (const auto& s : sizes) {
            const double ms = frameMs(s[0], s[1]);
            std::printf("size=%dx%d ms=%.4f ns_per_pixel=%.3f\n", s[0], s[1], ms, 1e6 * ms / (s[0] * s[1]));
        }
        return 0;
    }
    const kel::Director& d = kel::Director::instance();
    bench::Canvas canvas(bench::kWindowW, bench::kWindowH);
    canvas.frame();  // textures and steady scaled copies are made on the first frames
    canvas.frame();
    const double boxPixels = canvas.renderer->stats().blendedPixels;
    std::vector<kel::DrawQuad> quads;
    if (d.inTransition()) kel::appendDrawList(d.transition().outgoing, quads);
    kel::appendDrawList(d.runningScene(), quads);
    const auto mapping = kel::render::FrameMapping::wholeOutput(bench::kWindowW, bench::kWindowH, d.winSize());
    Counts c;
    for (const kel::DrawQuad& q : quads) classify(q, mapping, bench::kWindowW, bench::kWindowH, c);
    // Ten frames and ten floors in turns, so that a busy neighbour slows both
    // alike: the ratio is the median of the pairs' ratios.
    ExactFloor exact(c.blend, c.copy);
    const bench::Alternation turns = bench::alternate(
        [&] {
            for (int i = 0; i < 10; ++i) canvas.frame();
        },
        [&] {
            for (int i = 0; i < 10; ++i) exact.run();
        },
        41);
    const double ms = turns.aMs / 10, floorMs = turns.bMs / 10;
    const bench::BlendFloor old = bench::blendFloor(boxPixels);
    std::printf("blend=%.0f copy=%.0f skip=%.0f floor_ms=%.4f frame_ms=%.4f ratio=%.3f box_pixels=%.0f "
                "box_blend_ms=%.4f bandwidth_ms=%.4f gib_s=%.2f\n",
                c.blend, c.copy, c.skip, floorMs, ms, turns.ratio, boxPixels, old.blendMs, old.bandwidthMs,
                old.gibPerSecond);
    return 0;
}
