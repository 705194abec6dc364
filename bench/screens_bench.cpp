// Every screen at its busiest, each figure beside a baseline measured in
// the same run, and the ratios printed at the end:
//   update  the engine's frame update             vs  its particles stepped with the first version's math
//   draw    the software renderer at window size  vs  a vectorised blend of as many pixels (the floor)
//   build   creating the screen, cold cache       vs  decoding just the images it uses
// (transitions and peak memory: bars_bench).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/core/game_state.h"
#include "game/app/screen_registry.h"
#include "bench_scenes.h"
#include "engine/engine.h"
#include "particle_reference.h"

namespace {
using bench::kScreens;
using bench::particleCount;
using bench::runBusiest;
using bench::tick;

// --- update --------------------------------------------------------------------

void BM_Update(benchmark::State& state, std::string name) {
    kel::Layer* layer = runBusiest(name);
    for (auto _ : state) tick(1);
    state.counters["particles"] = static_cast<double>(particleCount(layer));
    kel::Director::instance().reset();
}

// The screen's effects, from the same descriptions, stepped with the first
// version's particle math.
void BM_UpdateBaseline(benchmark::State& state, std::string name) {
    kel::Layer* layer = runBusiest(name);
    std::vector<bench::ReferenceParticles> refs;
    for (auto& c : layer->children())
        if (auto* p = dynamic_cast<kel::ParticleSystem*>(c.get())) refs.emplace_back(p->config(), 1 + refs.size());
    kel::Director::instance().reset();
    for (int f = 0; f < 150; ++f)
        for (auto& r : refs) r.update(1.0f / 60);
    for (auto _ : state)
        for (auto& r : refs) r.update(1.0f / 60);
    size_t n = 0;
    for (auto& r : refs) n += r.size();
    state.counters["particles"] = static_cast<double>(n);
}

// --- draw ----------------------------------------------------------------------

void BM_Draw(benchmark::State& state, std::string name) {
    runBusiest(name);
    bench::Canvas canvas(bench::kWindowW, bench::kWindowH);
    canvas.frame();  // textures are made on the first frame
    for (auto _ : state) canvas.frame();
    state.counters["quads"] = canvas.renderer->stats().quads;
    state.counters["screens"] = canvas.renderer->stats().blendedPixels / (bench::kWindowW * bench::kWindowH);
    kel::Director::instance().reset();
}

// The least the frame's blended pixels can cost: a vectorised blend loop.
void BM_DrawBaseline(benchmark::State& state, std::string name) {
    runBusiest(name);
    double pixels = 0;
    {
        bench::Canvas canvas(bench::kWindowW, bench::kWindowH);
        canvas.frame();
        pixels = canvas.renderer->stats().blendedPixels;
    }
    kel::Director::instance().reset();
    double ms = 0;
    for (auto _ : state) {
        ms = bench::vectorBlendMs(pixels);
        state.SetIterationTime(ms / 1000);
    }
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
    kelmora::gameState().isiphone5 = true;
    kelmora::gameState().i5_height = 66;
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

// --- ratios --------------------------------------------------------------------

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

void printRatios(const RatioReporter& r) {
    auto t = [&](const std::string& n) {
        auto it = r.times.find(n);
        return it == r.times.end() ? 0.0 : it->second;
    };
    std::printf("\n%-24s %12s %12s %12s\n", "screen", "update/first", "draw/floor", "build/decode");
    for (const char* s : kScreens) {
        std::string n = s;
        auto ratio = [&](const char* a, const char* b) {
            double base = t(std::string(b) + "/" + n);
            return base > 0 ? t(std::string(a) + "/" + n) / base : 0.0;
        };
        std::printf("%-24s %12.2f %12.2f %12.2f\n", s, ratio("Update", "UpdateBaseline"), ratio("Draw", "DrawBaseline"),
                    ratio("Build", "BuildBaseline"));
    }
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
        benchmark::RegisterBenchmark(("DrawBaseline/" + n).c_str(), BM_DrawBaseline, n)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(3);
        benchmark::RegisterBenchmark(("Build/" + n).c_str(), BM_Build, n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BuildBaseline/" + n).c_str(), BM_BuildBaseline, n)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
