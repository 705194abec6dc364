#pragma once
// A platform for the loop's own tests: a clock the test sets, a surface of
// any size, and a renderer that only counts and remembers its layout.
#include <algorithm>
#include <functional>
#include <utility>

#include "engine/engine.h"
#include "platform/game_loop.h"
#include "platform/platform.h"

class CountingRenderer : public kel::FrameRenderer {
public:
    void drawFrame(const kel::ViewLayout& layout) override {
        ++frames;
        last = layout;
    }
    bool takeContentLost() override { return std::exchange(contentLost, false); }
    int frames = 0;
    kel::ViewLayout last;
    bool contentLost = false;  // set by a test: the surface lost what was drawn
};

class FakePlatform : public kel::Platform {
public:
    const char* name() const override { return "fake"; }
    kel::PixelSize surfaceSize() const override { return surface; }
    kel::PixelInsets safeAreaInsets() const override { return insets; }
    kel::FrameRenderer* renderer() override { return &counting; }
    void present() override { ++presents; }
    double nowSeconds() const override { return now; }
    // Each pump is one pass of a blocking loop: the clock moves on by
    // `pumpStep`, and after `pumpsLeft` passes (if set) the host quits.
    bool pumpEvents(kel::GameLoop& loop) override {
        now += pumpStep;
        if (onPump) onPump(loop, pumps);
        ++pumps;
        return pumpsLeft < 0 || pumpsLeft-- > 0;
    }
    // With `waitsPassTime`, a wait with no event lasts its whole time.
    void waitEvents(double seconds) override {
        ++waits;
        longestWait = std::max(longestWait, seconds);
        if (waitsPassTime) now += seconds;
    }
    // With `idlePassesTime`, a sleep lasts its whole time and then as long
    // again as `idleLate` says for the n-th one (a host's sleep ends late).
    void idle(double seconds) override {
        if (idlePassesTime) now += seconds + (idleLate ? idleLate(idles) : 0);
        ++idles;
    }
    kel::AudioBackend* audio() override { return nullptr; }
    kel::AssetSource* assets() override { return nullptr; }
    kel::HostServices* hostServices() override { return nullptr; }

    double now = 100.0;  // any start: only differences matter
    kel::PixelSize surface{768, 1024};
    kel::PixelInsets insets;
    CountingRenderer counting;
    int presents = 0;
    double pumpStep = 0;
    int pumpsLeft = -1, pumps = 0, waits = 0;
    bool waitsPassTime = false;
    bool idlePassesTime = false;
    int idles = 0;
    std::function<double(int idle)> idleLate;
    double longestWait = 0;
    std::function<void(kel::GameLoop&, int pump)> onPump;
};

// A coloured layer that counts the engine steps it is given and, while
// `moving`, moves by a point each step, so every step changes the picture.
class StepCounter : public kel::LayerColor {
public:
    void update(float dt) override {
        ++steps;
        lastDt = dt;
        if (moving) setPosition(position().x + 1, 0);
    }
    // A timer callback that changes the picture once.
    void nudge(float) { setPosition(position().x + 50, 0); }
    int steps = 0;
    float lastDt = 0;
    bool moving = true;
};

// Start-up of a game with one empty, step-counting layer; records the
// lifecycle calls as a game's delegate makes them.
class EmptyGame : public kel::Application {
public:
    bool applicationDidFinishLaunching() override {
        auto scene = kel::Scene::create();
        layer = scene->addChild(std::make_unique<StepCounter>());
        kel::Director::instance().runWithScene(std::move(scene));
        return true;
    }
    void applicationDidEnterBackground() override {
        ++backgrounds;
        kel::Director::instance().stopAnimation();
    }
    void applicationWillEnterForeground() override {
        ++foregrounds;
        kel::Director::instance().startAnimation();
    }
    StepCounter* layer = nullptr;
    int backgrounds = 0, foregrounds = 0;
};
