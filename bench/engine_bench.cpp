// Per-frame engine update: a scene of 300 sprites with running actions and
// five particle effects of 200 particles each; the face surgery at its
// busiest (every spot particle and burst alive); and the shared game loop's
// own cost per displayed frame on an empty scene (on the runner's virtual
// clock), against the bare engine tick of the same scene.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <sstream>

#include "game/core/game_state.h"
#include "game/app/screen_registry.h"
#include "engine/engine.h"
#include "platform/game_loop.h"
#include "platform/headless/headless_platform.h"

namespace {

kel::ParticleConfig burstConfig() {
    kel::ParticleConfig c;
    c.maxParticles = 200;
    c.duration = -1;
    c.life = 1.0f;
    c.lifeVar = 0.2f;
    c.angleVar = 180;
    c.speed = 120;
    c.speedVar = 40;
    c.gravity = {0, -100};
    c.startSize = 12;
    c.endSize = 2;
    c.textureFileName = "bench_particle.png";
    return c;
}

void tick(int frames) {
    for (int i = 0; i < frames; ++i) kel::Director::instance().tick(1.0f / 60.0f);
}

void BM_EngineUpdate_300Sprites_5Effects(benchmark::State& state) {
    kel::Director::instance().reset();
    auto scene = kel::Scene::create();
    auto* layer = scene->addChild(std::make_unique<kel::Layer>());
    for (int i = 0; i < 300; ++i) {
        auto* s = layer->addChild(kel::Sprite::create("bench_sprite.png"), i % 7);
        s->setPosition(static_cast<float>(i % 20) * 38, static_cast<float>(i / 20) * 68);
        s->runAction(kel::repeatForever(kel::sequence(kel::scaleTo(0.5, 0.9f), kel::scaleTo(0.5, 1.0f))));
        s->runAction(kel::repeatForever(kel::rotateBy(0.2, 10)));
        s->runAction(kel::repeatForever(
            kel::sequence(kel::easeBackInOut(kel::moveBy(1, {10, 0})), kel::easeBackInOut(kel::moveBy(1, {-10, 0})))));
    }
    for (int i = 0; i < 5; ++i) {
        auto* p = layer->addChild(kel::ParticleSystem::createWithConfig(burstConfig(), "bench"), 100);
        p->setPosition(100 + 120 * i, 500);
    }
    kel::Director::instance().runWithScene(std::move(scene));
    tick(120);  // every effect at its full 200 particles
    for (auto _ : state) tick(1);
    kel::Director::instance().reset();
}
BENCHMARK(BM_EngineUpdate_300Sprites_5Effects)->Unit(benchmark::kMicrosecond);

void BM_FaceSurgery_Busiest(benchmark::State& state) {
    kelmora::gameState().isiphone5 = true;
    kelmora::gameState().i5_height = 66;
    kel::Director::instance().reset();
    auto scene = kelmora::createScreenByName("Face_SurgeryView");
    kel::Layer* layer = static_cast<kel::Layer*>(scene->children().front().get());
    // Twelve spot particles (three per tool step) and five celebration
    // bursts: every effect the surgery can have alive at once, each kept
    // emitting so that every timed iteration sees the same busy frame.
    auto endless = [](const char* file) {
        auto bytes = kel::readAsset(file);
        auto config = bytes ? kel::parseParticleDescription(*bytes, nullptr) : std::nullopt;
        if (!config) return kel::ParticleSystem::create(file);
        config->duration = -1;
        return kel::ParticleSystem::createWithConfig(*config, file);
    };
    for (int i = 0; i < 12; ++i) {
        auto* p = layer->addChild(endless("Tool_Completion.plist"), 1000);
        p->setPosition(250 + 20 * i, 450 + 25 * (i % 4));
    }
    for (int i = 0; i < 5; ++i) {
        auto* p = layer->addChild(endless("yanhua.plist"), 100);
        p->setPosition(384, 512);
    }
    kel::Director::instance().runWithScene(std::move(scene));
    tick(30);
    auto alive = [layer] {
        size_t n = 0;
        for (auto& c : layer->children())
            if (auto* p = dynamic_cast<kel::ParticleSystem*>(c.get())) n += p->particles().size();
        return n;
    };
    for (auto _ : state) tick(1);
    state.counters["particles"] = static_cast<double>(alive());
    kel::Director::instance().reset();
}
BENCHMARK(BM_FaceSurgery_Busiest)->Unit(benchmark::kMicrosecond);

class EmptyGame : public kel::Application {
public:
    bool applicationDidFinishLaunching() override {
        auto scene = kel::Scene::create();
        scene->addChild(std::make_unique<kel::Layer>());
        kel::Director::instance().runWithScene(std::move(scene));
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// The runner's host: a virtual clock and no renderer, so the loop's own
// frame (clock, accumulator, the step, view layout) runs and nothing else.
void BM_GameLoop_Frame_EmptyScene(benchmark::State& state) {
    kel::Director::instance().reset();
    std::ostringstream trace;  // an empty scene writes nothing to it per frame
    kel::headless::HeadlessPlatform platform(trace);
    EmptyGame game;
    kel::GameLoop loop(platform, game);
    loop.launch();
    for (auto _ : state) {
        platform.advanceFrame();
        loop.frame(platform.now());
    }
    state.counters["steps_per_frame"] =
        static_cast<double>(loop.stepsRun()) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    kel::Director::instance().reset();
}
BENCHMARK(BM_GameLoop_Frame_EmptyScene);

// The baseline: the one engine step of the same empty scene, no loop.
void BM_DirectorTick_EmptyScene(benchmark::State& state) {
    kel::Director::instance().reset();
    EmptyGame game;
    game.applicationDidFinishLaunching();
    for (auto _ : state) tick(1);
    kel::Director::instance().reset();
}
BENCHMARK(BM_DirectorTick_EmptyScene);

}  // namespace

int main(int argc, char** argv) {
    kel::setAssetRoot(KELMORA_PACK);
    kel::setLogSink([](const std::string&) {});  // missing-asset lines would swamp the report
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
