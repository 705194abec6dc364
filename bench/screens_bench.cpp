// Every screen at its busiest, each figure beside a raw baseline measured
// in the same run, and the ratios printed at the end:
//   update  the engine's frame update       vs  the same particle count stepped in a bare loop
//   draw    the desktop renderer (software)  vs  a raw replay of the same SDL_RenderGeometry calls
//   build   creating the screen, cold cache  vs  decoding just the images it uses
//   transition frame (drawn mid-way)         vs  a normal frame of the incoming screen
// and the peak memory of a scene sequence through all three surgeries
// against the decoded bytes of the largest screen's images.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "app/screen_registry.h"
#include "engine/engine.h"
#include "platform/sdl/scene_renderer.h"

namespace {

const char* const kScreens[] = {"Main_Screen",          "Level_Screen",     "Face_SurgeryView",     "Eye_SurgeryView",
                                "Eye_SurgeryView_ZOOM", "Lips_SurgeryView", "Lips_SurgeryView_ZOOM"};

void tick(int frames) {
    for (int i = 0; i < frames; ++i) kel::Director::instance().tick(1.0f / 60.0f);
}

// A particle effect that keeps emitting, so every timed frame is as busy.
std::unique_ptr<kel::ParticleSystem> endless(const char* file) {
    auto bytes = kel::readAsset(file);
    auto config = bytes ? kel::parseParticleDescription(*bytes, nullptr) : std::nullopt;
    if (!config) return kel::ParticleSystem::create(file);
    config->duration = -1;
    return kel::ParticleSystem::createWithConfig(*config, file);
}

// The screen with every effect it can have alive at once: five celebration
// bursts and twelve spot particles in a surgery, five selection bursts on
// the selection screen, none on the title.
kel::Layer* runBusiest(const std::string& name) {
    kelmora::isiphone5 = true;
    kelmora::i5_height = 66;
    kel::Director::instance().reset();
    auto scene = kelmora::createScreenByName(name);
    auto* layer = static_cast<kel::Layer*>(scene->children().front().get());
    if (name != "Main_Screen") {
        for (int i = 0; i < 5; ++i) layer->addChild(endless(name == "Level_Screen" ? "dress.plist" : "yanhua.plist"), 100)
                                         ->setPosition(200 + 90 * i, 500);
    }
    if (name.find("Surgery") != std::string::npos)
        for (int i = 0; i < 12; ++i)
            layer->addChild(endless("Tool_Completion.plist"), 1000)->setPosition(250 + 20 * i, 450 + 25 * (i % 4));
    kel::Director::instance().runWithScene(std::move(scene));
    tick(150);  // panels at rest, effects at full strength
    return layer;
}

size_t particleCount(const kel::Node* n) {
    size_t count = 0;
    if (auto* p = dynamic_cast<const kel::ParticleSystem*>(n)) count += p->particles().size();
    for (auto& c : n->children()) count += particleCount(c.get());
    return count;
}

// --- update --------------------------------------------------------------------

void BM_Update(benchmark::State& state, std::string name) {
    kel::Layer* layer = runBusiest(name);
    for (auto _ : state) tick(1);
    state.counters["particles"] = static_cast<double>(particleCount(layer));
    kel::Director::instance().reset();
}

// The same number of particles stepped by a bare loop: gravity, colour and
// size, respawned when they die.
void BM_UpdateBaseline(benchmark::State& state, std::string name) {
    size_t n = particleCount(runBusiest(name));
    kel::Director::instance().reset();
    struct P {
        float x, y, vx, vy, r, g, b, a, dr, dg, db, da, size, dsize, life;
    };
    std::vector<P> ps(n);
    for (size_t i = 0; i < n; ++i) ps[i] = {0, 0, 1, 100, 1, 1, 1, 1, -.1f, -.1f, -.1f, -1, 20, -10, 0.2f + 0.001f * i};
    const float dt = 1.0f / 60;
    for (auto _ : state) {
        for (P& p : ps) {
            p.life -= dt;
            if (p.life <= 0) p = {0, 0, 1, 100, 1, 1, 1, 1, -.1f, -.1f, -.1f, -1, 20, -10, 1};
            p.vy -= 100 * dt;
            p.x += p.vx * dt;
            p.y += p.vy * dt;
            p.r += p.dr * dt; p.g += p.dg * dt; p.b += p.db * dt; p.a += p.da * dt;
            p.size += p.dsize * dt;
        }
        benchmark::DoNotOptimize(ps.data());
    }
    state.counters["particles"] = static_cast<double>(n);
}

// --- draw ----------------------------------------------------------------------

struct Canvas {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 768, 1024, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<kel::sdl::SceneRenderer> renderer = std::make_unique<kel::sdl::SceneRenderer>(sdl);
    ~Canvas() {
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    void frame() {
        renderer->drawFrame();
        SDL_RenderFlush(sdl);
    }
};

void BM_Draw(benchmark::State& state, std::string name) {
    runBusiest(name);
    Canvas canvas;
    canvas.frame();  // textures are made on the first frame
    for (auto _ : state) canvas.frame();
    state.counters["quads"] = canvas.renderer->stats().quads;
    kel::Director::instance().reset();
}

void BM_DrawBaseline(benchmark::State& state, std::string name) {
    runBusiest(name);
    Canvas canvas;
    canvas.frame();
    std::vector<kel::sdl::RecordedCall> calls;
    canvas.renderer->recordCalls(&calls);
    canvas.frame();
    canvas.renderer->recordCalls(nullptr);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(canvas.sdl, 0, 0, 0, 255);
        SDL_RenderClear(canvas.sdl);
        for (const auto& c : calls) {
            SDL_SetTextureBlendMode(c.texture, c.blend);
            SDL_RenderGeometry(canvas.sdl, c.texture, c.vertices.data(), static_cast<int>(c.vertices.size()),
                               c.indices.data(), static_cast<int>(c.indices.size()));
        }
        SDL_RenderFlush(canvas.sdl);
    }
    kel::Director::instance().reset();
}

// --- build ---------------------------------------------------------------------

// The images a screen decodes as it is built.
std::vector<std::string> imagesOf(const std::string& name) {
    kel::Director::instance().reset();
    kel::ImageCache::instance().clear();
    auto scene = kelmora::createScreenByName(name);
    // Everything in the cache now was decoded while the screen was built
    // (animation frames and particle textures included).
    std::vector<std::string> files;
    for (auto& f : kel::ImageCache::instance().names())
        if (kel::assetExists(f)) files.push_back(f);
    return files;
}

void BM_Build(benchmark::State& state, std::string name) {
    kelmora::isiphone5 = true;
    kelmora::i5_height = 66;
    kel::Director::instance().reset();
    for (auto _ : state) {
        state.PauseTiming();
        kel::ImageCache::instance().clear();
        state.ResumeTiming();
        auto scene = kelmora::createScreenByName(name);
        benchmark::DoNotOptimize(scene.get());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["images"] = static_cast<double>(kel::ImageCache::instance().size());
}

void BM_BuildBaseline(benchmark::State& state, std::string name) {
    auto files = imagesOf(name);
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const auto& f : files) {
            auto data = kel::readAsset(f);
            kel::Image img;
            if (data && kel::decodeImage(data->data(), data->size(), img)) bytes += img.rgba.size();
        }
    }
    state.counters["images"] = static_cast<double>(files.size());
    state.counters["decoded_MiB"] = static_cast<double>(bytes) / (1 << 20);
}

// --- transitions ---------------------------------------------------------------

void BM_TransitionFrame(benchmark::State& state, kel::Transition type) {
    runBusiest("Level_Screen");
    Canvas canvas;
    canvas.frame();
    kel::Director::instance().replaceScene(kelmora::createScreenByName("Face_SurgeryView"), type, 1.0f);
    kel::Director::instance().applyPendingSceneChange();
    tick(30);  // mid-way
    canvas.frame();
    for (auto _ : state) {
        // One whole frame as the window has it: update and draw, held at mid-way.
        kel::Director::instance().tick(0);
        canvas.frame();
    }
    kel::Director::instance().reset();
}

void BM_NormalFrame(benchmark::State& state) {
    runBusiest("Face_SurgeryView");
    Canvas canvas;
    canvas.frame();
    for (auto _ : state) {
        kel::Director::instance().tick(0);
        canvas.frame();
    }
    kel::Director::instance().reset();
}

// --- ratios --------------------------------------------------------------------

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

size_t maxRssKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<size_t>(u.ru_maxrss);
}

void printRatios(const RatioReporter& r) {
    auto t = [&](const std::string& n) {
        auto it = r.times.find(n);
        return it == r.times.end() ? 0.0 : it->second;
    };
    std::printf("\n%-24s %12s %12s %12s\n", "screen", "update/bare", "draw/raw", "build/decode");
    for (const char* s : kScreens) {
        std::string n = s;
        auto ratio = [&](const char* a, const char* b) {
            double base = t(std::string(b) + "/" + n);
            return base > 0 ? t(std::string(a) + "/" + n) / base : 0.0;
        };
        std::printf("%-24s %12.2f %12.2f %12.2f\n", s, ratio("Update", "UpdateBaseline"), ratio("Draw", "DrawBaseline"),
                    ratio("Build", "BuildBaseline"));
    }
    double normal = t("NormalFrame");
    std::printf("\n%-24s %12s\n", "transition", "frame/normal");
    for (const char* tr : {"fade", "radial_cw", "page_turn", "move_in_r"})
        std::printf("%-24s %12.2f\n", tr, normal > 0 ? t(std::string("TransitionFrame/") + tr) / normal : 0.0);
}

// The scene sequence of a full playthrough of all three surgeries, with
// every transition, measured for peak memory against the decoded bytes of
// the largest screen's images.
void printPeakMemory() {
    kel::Director::instance().reset();
    kel::ImageCache::instance().clear();
    kel::ImageCache::instance().releaseUnused();
    size_t before = maxRssKiB();
    struct Step {
        const char* screen;
        kel::Transition t;
    };
    const Step path[] = {{"Main_Screen", kel::Transition::None},       {"Level_Screen", kel::Transition::RadialCW},
                         {"Face_SurgeryView", kel::Transition::PageTurn}, {"Level_Screen", kel::Transition::RadialCW},
                         {"Eye_SurgeryView", kel::Transition::RadialCW},  {"Eye_SurgeryView_ZOOM", kel::Transition::Fade},
                         {"Level_Screen", kel::Transition::RadialCW},     {"Lips_SurgeryView", kel::Transition::MoveInR},
                         {"Lips_SurgeryView_ZOOM", kel::Transition::Fade}, {"Level_Screen", kel::Transition::RadialCW},
                         {"Main_Screen", kel::Transition::Fade}};
    Canvas canvas;
    for (const Step& s : path) {
        auto scene = kelmora::createScreenByName(s.screen);
        auto* layer = scene->children().front().get();
        for (int i = 0; i < 5; ++i) layer->addChild(kel::ParticleSystem::create("yanhua.plist"), 100);
        if (!kel::Director::instance().runningScene()) kel::Director::instance().runWithScene(std::move(scene));
        else kel::Director::instance().replaceScene(std::move(scene), s.t, 1.0f);
        kel::Director::instance().applyPendingSceneChange();
        for (int f = 0; f < 150; ++f) {
            tick(1);
            if (f % 10 == 0) canvas.frame();
        }
    }
    size_t peak = maxRssKiB();
    kel::Director::instance().reset();
    // Measured after the sequence, so that its decoding does not count in the peak.
    size_t largest = 0;
    std::string largestName;
    for (const char* s : kScreens) {
        size_t bytes = 0;
        for (const auto& f : imagesOf(s)) {
            auto data = kel::readAsset(f);
            kel::Image img;
            if (data && kel::decodeImage(data->data(), data->size(), img)) bytes += img.rgba.size();
        }
        if (bytes > largest) largest = bytes, largestName = s;
    }

    double largestMiB = static_cast<double>(largest) / (1 << 20);
    double peakMiB = static_cast<double>(peak) / 1024.0;
    std::printf("\npeak memory of the playthrough sequence: %.1f MiB (process peak before it: %.1f MiB)\n", peakMiB,
                static_cast<double>(before) / 1024.0);
    std::printf("largest screen's decoded images: %.1f MiB (%s); bar 1.5 x that + 40 MiB = %.1f MiB; ratio %.2f\n",
                largestMiB, largestName.c_str(), 1.5 * largestMiB + 40, peakMiB / (1.5 * largestMiB + 40));
}

}  // namespace

int main(int argc, char** argv) {
    kel::setAssetRoot(KELMORA_PACK);
    kel::setLogSink([](const std::string&) {});
    for (const char* s : kScreens) {
        std::string n = s;
        benchmark::RegisterBenchmark(("Update/" + n).c_str(), BM_Update, n)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("UpdateBaseline/" + n).c_str(), BM_UpdateBaseline, n)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Draw/" + n).c_str(), BM_Draw, n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("DrawBaseline/" + n).c_str(), BM_DrawBaseline, n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Build/" + n).c_str(), BM_Build, n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BuildBaseline/" + n).c_str(), BM_BuildBaseline, n)->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("NormalFrame", BM_NormalFrame)->Unit(benchmark::kMillisecond);
    for (auto [name, type] : {std::pair{"fade", kel::Transition::Fade}, std::pair{"radial_cw", kel::Transition::RadialCW},
                              std::pair{"page_turn", kel::Transition::PageTurn},
                              std::pair{"move_in_r", kel::Transition::MoveInR}})
        benchmark::RegisterBenchmark((std::string("TransitionFrame/") + name).c_str(), BM_TransitionFrame, type)
            ->Unit(benchmark::kMillisecond);
    // First, while the process is fresh: its peak memory is the playthrough's.
    printPeakMemory();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
