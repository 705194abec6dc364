/*
 * Puts game screens into a repeatable heavy state, draws them on an off-screen software canvas and
 * times the work. The scene helpers go through the one shared director, so starting a screen
 * discards whatever ran before it, and a Canvas draws whatever the director is showing at that
 * moment. The timing helpers take plain callables and report medians, and the blend floor is built
 * on the same timer, so a frame and its floor are measured alike.
 */
#include "bench_scenes.h"

#include <algorithm>
#include <cstring>

#include "game/core/game_state.h"
#include "game/app/screen_registry.h"

namespace bench {

const char* const kScreens[7] = {"Main_Screen",          "Level_Screen",     "Face_SurgeryView",     "Eye_SurgeryView",
                                 "Eye_SurgeryView_ZOOM", "Lips_SurgeryView", "Lips_SurgeryView_ZOOM"};

void tick(int frames) {
    // The step is fixed, so game time does not depend on the machine: 150 frames are 2.5 game
    // seconds.
    for (int i = 0; i < frames; ++i) kel::Director::instance().tick(1.0f / 60.0f);
}

std::unique_ptr<kel::ParticleSystem> endless(const char* file) {
    auto bytes = kel::readAsset(file);
    auto config = bytes ? kel::parseParticleDescription(*bytes, nullptr) : std::nullopt;
    // An effect that cannot be read or parsed is created from its file name with its own duration,
    // so it is not made endless.
    if (!config) return kel::ParticleSystem::create(file);
    config->duration = -1;
    return kel::ParticleSystem::createWithConfig(*config, file);
}

kel::Layer* runBusiest(const std::string& name) {
    kel::Layer* layer = startBusiest(name);
    tick(150);
    return layer;
}

// The returned layer belongs to the scene, which is moved into the director, so the pointer must
// not be used after the director is reset.
kel::Layer* startBusiest(const std::string& name) {
    kelmora::gameState().isiphone5 = true;
    kelmora::gameState().i5_height = 66;
    kel::Director::instance().reset();
    auto scene = kelmora::createScreenByName(name);
    auto* layer = static_cast<kel::Layer*>(scene->children().front().get());
    if (name != "Main_Screen") {
        for (int i = 0; i < 5; ++i)
            layer->addChild(endless(name == "Level_Screen" ? "dress.plist" : "yanhua.plist"), 100)
                ->setPosition(200 + 90 * i, 500);
    }
    // The two ZOOM screens match as well, so each surgery view carries 17 added effects. The spots
    // step right by 20 and cycle through four heights: i = 5 lands at (350, 475).
    if (name.find("Surgery") != std::string::npos)
        for (int i = 0; i < 12; ++i)
            layer->addChild(endless("Tool_Completion.plist"), 1000)->setPosition(250 + 20 * i, 450 + 25 * (i % 4));
    kel::Director::instance().runWithScene(std::move(scene));
    return layer;
}

size_t particleCount(const kel::Node* n) {
    size_t count = 0;
    if (auto* p = dynamic_cast<const kel::ParticleSystem*>(n)) count += p->particles().size();
    for (auto& c : n->children()) count += particleCount(c.get());
    return count;
}

Canvas::Canvas(int w, int h, Uint32 format) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    sdl = SDL_CreateSoftwareRenderer(surface);
    renderer = std::make_unique<kel::sdl::SceneRenderer>(sdl, surface);
}

Canvas::~Canvas() {
    // Reverse order of construction: the scene renderer uses both SDL objects, and the SDL
    // renderer draws into the surface.
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

void Canvas::frame() {
    renderer->drawFrame();
    // SDL queues draw commands, so without the flush a timer around this call would miss the
    // rasterising.
    SDL_RenderFlush(sdl);
}

double medianMs(const std::function<void()>& fn, int runs) {
    fn();
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        fn();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    // Needs at least one run. With 41 runs it picks index 20, the true middle; an even count gives
    // the upper of the two middle values.
    std::nth_element(ms.begin(), ms.begin() + runs / 2, ms.end());
    return ms[static_cast<size_t>(runs / 2)];
}

Alternation alternate(const std::function<void()>& a, const std::function<void()>& b, int runs) {
    auto timed = [](const std::function<void()>& fn) {
        auto t0 = std::chrono::steady_clock::now();
        fn();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    };
    a(), b();
    std::vector<double> ta, tb, ratios;
    for (int i = 0; i < runs; ++i) {
        ta.push_back(timed(a)), tb.push_back(timed(b));
        ratios.push_back(ta.back() / tb.back());
    }
    auto median = [runs](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + runs / 2, v.end());
        return v[static_cast<size_t>(runs / 2)];
    };
    // Finding a median reorders its vector and so breaks the pairing, which is why the ratios were
    // stored while sampling.
    return {median(ta), median(tb), median(ratios)};
}

namespace {
// Source over destination, 8 bits a channel, as a blitter does it: red and
// blue in the two halves of one word, then green, the destination's alpha
// kept. Whole words, so the compiler vectorises it (AVX2 where the machine
// has it); a loop over single bytes runs about four times slower here.
__attribute__((target_clones("avx2", "default"))) void blendRow(const uint32_t* src, uint32_t* dst, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const uint32_t s = src[i], d = dst[i], a = s >> 24, rest = 255 - a;
        // Adding 255 before the shift keeps the ends exact: alpha 255 gives the source, alpha 0
        // the destination. The largest sum, 255 * 255 + 255 = 65280, fits 16 bits, so blue never
        // carries into red. For example, 200 over 100 at alpha 128 gives (25600 + 12700 + 255) >>
        // 8 = 150.
        const uint32_t redBlue = (((s & 0xff00ffu) * a + (d & 0xff00ffu) * rest + 0xff00ffu) >> 8) & 0xff00ffu;
        const uint32_t green = (((s >> 8) & 0xffu) * a + ((d >> 8) & 0xffu) * rest + 0xffu) & 0xff00u;
        dst[i] = redBlue | green | (d & 0xff000000u);
    }
}
}  // namespace

double vectorBlendMs(double pixels) {
    const size_t screen = static_cast<size_t>(kWindowW) * kWindowH;
    std::vector<uint32_t> src(screen), dst(screen, 0x28282828u);
    for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint32_t>(i * 0x9E3779B1u + (i >> 9));
    const auto total = static_cast<size_t>(pixels);
    return medianMs(
        [&] {
            // Overdraw can exceed one screen, so the buffers are reused: 1,000,000 pixels run as
            // 442,368 twice and then 115,264.
            for (size_t done = 0; done < total;) {
                size_t n = std::min(screen, total - done);
                blendRow(src.data(), dst.data(), n);
                done += n;
            }
        },
        21);
}

BlendFloor blendFloor(double pixels) {
    BlendFloor f;
    f.blendMs = vectorBlendMs(pixels);
    // Bandwidth from copying a buffer far larger than the caches.
    std::vector<uint8_t> a(256u << 20, 1), b(256u << 20, 2);
    double copyMs = medianMs([&] { std::memcpy(b.data(), a.data(), a.size()); }, 5);
    // A copy reads and writes each byte, hence the factor 2.
    double bytesPerMs = 2.0 * static_cast<double>(a.size()) / copyMs;
    f.gibPerSecond = bytesPerMs * 1000 / (1u << 30);
    // Twelve bytes a pixel: four read from the source, four read from the destination and four
    // written.
    f.bandwidthMs = pixels * 12 / bytesPerMs;
    return f;
}

}  // namespace bench
