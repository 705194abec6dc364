#include "platform/game_loop.h"

#include <algorithm>
#include <cmath>

#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/events.h"

namespace kel {

GameLoop::GameLoop(Platform& platform, Application& app) : platform_(platform), app_(app) {
    Audio::instance().setBackend(platform_.audio());
    setAssetSource(platform_.assets());
    setHostServices(platform_.hostServices());
    setDeviceStore(platform_.deviceStore());
    relayout();
}

GameLoop::~GameLoop() {
    setDeviceStore(nullptr);
    setHostServices(nullptr);
    setAssetSource(nullptr);
    Audio::instance().setBackend(nullptr);
}

bool GameLoop::relayout() {
    Size design = Director::instance().winSize();
    PixelSize surface = platform_.surfaceSize();
    PixelInsets insets = platform_.safeAreaInsets();
    bool changed = false;
    if (!(layout_.surface() == surface && layout_.design() == design && layout_.safeInsets() == insets)) {
        layout_ = ViewLayout(surface, design, insets);
        // The game places its edge controls from these when it builds a screen.
        Director::instance().setVisibleArea(layout_.visibleArea(), layout_.safeArea());
        // The view moved: everything is drawn again.
        picture_.forceDraw();
        changed = true;
    }
    // The view may be made after the layout (start-up makes it).
    const Size frame{static_cast<float>(surface.width), static_cast<float>(surface.height)};
    if (GLView* view = Director::instance().openGLView(); view && !(view->frameSize() == frame))
        view->setFrameSize(frame);
    return changed;
}

void GameLoop::launch() {
    app_.applicationDidFinishLaunching();
    relayout();  // start-up sets the design size
    last_ = platform_.nowSeconds();
    accumulator_ = 0;
    started_ = true;
}

void GameLoop::cancelHeldTouch() {
    if (!held_) return;
    held_.reset();
    EventDispatcher::instance().touchCancelled();
}

void GameLoop::handle(const InputEvent& e) {
    auto& input = EventDispatcher::instance();
    // A resize and a touch can arrive in one batch of events, before the
    // next frame: convert through the surface as it is now.
    if (e.type == InputType::TouchBegan || e.type == InputType::TouchMoved || e.type == InputType::TouchEnded)
        relayout();
    switch (e.type) {
        case InputType::TouchBegan:
            if (background_ || (held_ && *held_ != e.finger)) return;
            held_ = e.finger;
            input.touchBegan(layout_.toDesign(e.point));
            return;
        case InputType::TouchMoved:
            if (held_ && *held_ == e.finger) input.touchMoved(layout_.toDesign(e.point));
            return;
        case InputType::TouchEnded:
            if (!held_ || *held_ != e.finger) return;
            held_.reset();
            input.touchEnded(layout_.toDesign(e.point));
            return;
        case InputType::TouchCancelled:
            if (held_ && *held_ == e.finger) cancelHeldTouch();
            return;
        case InputType::BackKey:
            if (!background_) input.keyReleased(kKeyBack);
            return;
        case InputType::FocusLost:
            if (background_) return;
            // A touch held when the application went away never gets its release.
            cancelHeldTouch();
            background_ = true;
            app_.applicationDidEnterBackground();
            return;
        case InputType::FocusRegained:
            if (!background_) return;
            background_ = false;
            // Time spent away is not owed to the game.
            last_ = platform_.nowSeconds();
            accumulator_ = 0;
            // The system may have dropped what was shown while away.
            picture_.forceDraw();
            app_.applicationWillEnterForeground();
            return;
    }
}

int GameLoop::advance(double now) {
    const double elapsed = std::max(0.0, now - last_);
    last_ = now;
    if (background_ || !Director::instance().isAnimating()) {
        accumulator_ = 0;
        return 0;
    }
    accumulator_ += elapsed;
    int steps = 0;
    while (accumulator_ >= kStep - kStepTolerance && steps < kMaxStepsPerFrame) {
        Director::instance().tick(static_cast<float>(kStep));
        accumulator_ -= kStep;
        ++steps;
        ++steps_;
    }
    // What a stall left beyond the cap is dropped; a sub-step remainder
    // carries over to the next frame.
    if (accumulator_ >= kStep - kStepTolerance) accumulator_ = 0;
    accumulator_ = std::max(0.0, accumulator_);
    return steps;
}

GameLoop::FrameResult GameLoop::frame(double now) {
    FrameResult result;
    if (!started_) return result;
    result.steps = advance(now);
    if (background_ || !Director::instance().isAnimating()) return result;
    relayout();
    FrameRenderer* renderer = platform_.renderer();
    if (!renderer) return result;
    if (renderer->takeContentLost()) picture_.forceDraw();
    if (!picture_.changed()) return result;
    renderer->drawFrame(layout_);
    platform_.present();
    picture_.markDrawn();
    result.rendered = true;
    return result;
}

void GameLoop::run(double quitAfterSeconds) {
    const double start = platform_.nowSeconds();
    const double interval = Director::instance().animationInterval();
    for (;;) {
        const double frameStart = platform_.nowSeconds();
        if (background_ || !Director::instance().isAnimating()) platform_.waitEvents(0.1);
        if (!platform_.pumpEvents(*this)) return;
        const double now = platform_.nowSeconds();
        if (quitAfterSeconds > 0 && now - start >= quitAfterSeconds) return;
        const bool rendered = frame(now).rendered;
        if (background_ || !Director::instance().isAnimating()) continue;  // waits above
        stillFrames_ = rendered ? 0 : stillFrames_ + 1;
        // Vsync paces a drawn frame; without it, hold to the frame interval.
        // A frame with nothing to draw waits as long, or a nap once the
        // picture has stood still, but wakes at once for input, which may
        // change it; the steps due by then run before that input is handled.
        const double wait = stillFrames_ >= kStillFramesBeforeNap ? kNapSteps * kStep : interval;
        if (rendered && std::fabs(interval - kStep) < kStepTolerance) {
            // A drawn frame sleeps until just after its next step falls due,
            // measured from the time its steps were run: each wake-up then
            // finds one step, never none (a frame shown twice, and a second
            // wake-up to draw it) nor two (a picture skipped), however late
            // the sleeps end, and the frames keep 60 a second.
            const double spare = kStep - accumulator_ + kWakeAfterStep - (platform_.nowSeconds() - now);
            if (spare > 0) platform_.idle(spare);
            continue;
        }
        const double spare = wait - (platform_.nowSeconds() - frameStart);
        if (spare <= 0.001) continue;
        if (rendered) {
            platform_.idle(spare);
            continue;
        }
        platform_.waitEvents(spare);
        advance(platform_.nowSeconds());
    }
}

}  // namespace kel
