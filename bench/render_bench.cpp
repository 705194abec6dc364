// Drawing the busiest scene (the face surgery with celebration bursts)
// through the desktop renderer on SDL's software renderer, against a raw
// replay of the very SDL_RenderGeometry calls it makes, in the same run.
// The ratio of the two is the renderer's own cost: walking the tree,
// building vertices, batching. Target: at most 1.2.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "game/core/game_state.h"
#include "game/app/screen_registry.h"
#include "engine/engine.h"
#include "platform/sdl_render/scene_renderer.h"

namespace {

// The face scene, built through the game code, with bursts a second old.
struct BusyFace {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<kel::sdl::SceneRenderer> renderer;

    BusyFace() {
        kelmora::gameState().isiphone5 = true;
        kelmora::gameState().i5_height = 66;
        kel::Director::instance().reset();
        auto scene = kelmora::createScreenByName("Face_SurgeryView");
        kel::Node* layer = scene->children().front().get();
        for (int i = 0; i < 4; ++i) {
            kel::ParticleSystem* burst = layer->addChild(kel::ParticleSystem::create("yanhua.plist"), 100);
            burst->setPosition(180.0f + 140 * i, 420.0f + 60 * (i % 2));
        }
        kel::Director::instance().runWithScene(std::move(scene));
        for (int i = 0; i < 60; ++i) kel::Director::instance().tick(1.0f / 60);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 768, 1024, 32, SDL_PIXELFORMAT_RGBA32);
        sdl = SDL_CreateSoftwareRenderer(surface);
        renderer = std::make_unique<kel::sdl::SceneRenderer>(sdl);
        renderer->drawFrame();  // textures are made on the first frame
        SDL_RenderFlush(sdl);
    }
    ~BusyFace() {
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
        kel::Director::instance().reset();
    }
};

void BM_FaceBusiest_SceneRenderer(benchmark::State& state) {
    BusyFace face;
    for (auto _ : state) {
        face.renderer->drawFrame();
        SDL_RenderFlush(face.sdl);  // the software renderer rasterises here
    }
    state.counters["quads"] = face.renderer->stats().quads;
    state.counters["draw_calls"] = face.renderer->stats().drawCalls;
}
BENCHMARK(BM_FaceBusiest_SceneRenderer)->Unit(benchmark::kMillisecond);

void BM_FaceBusiest_RawGeometry(benchmark::State& state) {
    BusyFace face;
    std::vector<kel::sdl::RecordedCall> calls;
    face.renderer->recordCalls(&calls);
    face.renderer->drawFrame();
    face.renderer->recordCalls(nullptr);
    SDL_RenderFlush(face.sdl);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(face.sdl, 0, 0, 0, 255);
        SDL_RenderClear(face.sdl);
        for (const auto& c : calls) {
            SDL_SetTextureBlendMode(c.texture, c.blend);
            SDL_RenderGeometry(face.sdl, c.texture, c.vertices.data(), static_cast<int>(c.vertices.size()),
                               c.indices.data(), static_cast<int>(c.indices.size()));
        }
        SDL_RenderFlush(face.sdl);
    }
    state.counters["draw_calls"] = static_cast<double>(calls.size());
}
BENCHMARK(BM_FaceBusiest_RawGeometry)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    kel::setAssetRoot(KELMORA_PACK);
    kel::setLogSink([](const std::string&) {});  // missing-asset lines would swamp the report
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
