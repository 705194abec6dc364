// A steady scene draws without allocating: the draw path reuses its buffers.
// Its own program, because it counts every allocation the process makes.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "game/app/app_delegate.h"
#include "game/app/screen_registry.h"
#include "engine/assets.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/particles.h"
#include "render_fixture.h"

namespace {
std::atomic<long> g_allocations{0};
std::atomic<bool> g_counting{false};

// Out of line: where GCC sees free() inside a replaced operator delete it
// pairs it with operator new and warns of a mismatch that is not one.
[[gnu::noinline]] void release(void* p) noexcept { std::free(p); }
}  // namespace

void* operator new(std::size_t n) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }

namespace {

TEST(DrawPath, ASteadyFrameOfTheBusiestSceneAllocatesNothing) {
    kel::setAssetRoot(KELMORA_PACK);
    kelmora::AppDelegate* app = kelmora::nativeEntry(nullptr);
    app->setFirstSceneOverride([] { return kelmora::createScreenByName("Face_SurgeryView"); });
    kel::Director::instance().reset();
    app->applicationDidFinishLaunching();
    kel::Scene* scene = kel::Director::instance().runningScene();
    ASSERT_NE(scene, nullptr);
    // Celebration bursts, as the scene shows them after a step.
    for (int i = 0; i < 3; ++i) {
        kel::ParticleSystem* burst = scene->addChild(kel::ParticleSystem::create("yanhua.plist"), 100);
        burst->setPosition(200.0f + 180 * i, 600);
    }
    for (int i = 0; i < 60; ++i) kel::Director::instance().tick(1 / 60.0f);

    sdltest::SoftwareCanvas canvas;
    for (int i = 0; i < 3; ++i) canvas.drawFrame();  // textures and buffers are made here
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 5; ++i) canvas.drawFrame();
    g_counting = false;
    EXPECT_GT(canvas.renderer().stats().quads, 50);
    EXPECT_EQ(g_allocations.load(), 0) << "allocations in 5 frames of drawing";
    kel::Director::instance().reset();
    kel::EventDispatcher::instance().reset();
}

}  // namespace
