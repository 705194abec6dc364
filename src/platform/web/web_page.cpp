#include "platform/web/web_page.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include "engine/director.h"
#include "platform/web/web_audio.h"

namespace kel::web {
namespace {

// The frame pump. While the picture changes the loop runs on animation
// frames; after a few frames in a row with nothing to draw it moves to a
// plain timer at the frame interval, which keeps the game's steps, actions
// and timers on time but asks the browser for no drawing at all. A frame
// that draws again, or any input, brings the animation frames back.
constexpr int kStillFramesBeforeIdle = 10;

struct Page {
    GameLoop* loop = nullptr;
    WebPlatform* platform = nullptr;
    bool framesRunning = false;     // the loop runs, on either pump (off in the background)
    bool onAnimationFrames = false;
    long idleTimer = 0;             // the pending timer while idle
    int stillFrames = 0;            // animation frames in a row that drew nothing
    bool firstFrameShown = false;
};
Page g_page;

void requestAnimationFrames();
void scheduleIdleFrame();

bool runFrame() {
    const bool rendered = g_page.loop->frame(g_page.platform->nowSeconds()).rendered;
    if (rendered && !g_page.firstFrameShown) {
        // For the load-time benchmark: when the first frame of the game was drawn.
        g_page.firstFrameShown = true;
        EM_ASM(performance.mark('kelmora-first-frame'));
    }
    return rendered;
}

EM_BOOL onAnimationFrame(double, void*) {
    // In the background the loop is stopped: no callbacks until the page is back.
    if (g_page.loop->inBackground()) {
        g_page.framesRunning = false;
        g_page.onAnimationFrames = false;
        return EM_FALSE;
    }
    g_page.stillFrames = runFrame() ? 0 : g_page.stillFrames + 1;
    if (g_page.stillFrames < kStillFramesBeforeIdle) return EM_TRUE;
    g_page.onAnimationFrames = false;
    scheduleIdleFrame();
    return EM_FALSE;
}

void onIdleFrame(void*) {
    g_page.idleTimer = 0;
    if (g_page.loop->inBackground()) {
        g_page.framesRunning = false;
        return;
    }
    if (runFrame()) requestAnimationFrames();
    else scheduleIdleFrame();
}

void scheduleIdleFrame() {
    const double interval = Director::instance().animationInterval();
    g_page.idleTimer = emscripten_set_timeout(onIdleFrame, interval * 1000.0, nullptr);
}

void requestAnimationFrames() {
    g_page.stillFrames = 0;
    if (g_page.idleTimer) {
        emscripten_clear_timeout(g_page.idleTimer);
        g_page.idleTimer = 0;
    }
    if (g_page.onAnimationFrames) return;
    g_page.onAnimationFrames = true;
    emscripten_request_animation_frame_loop(onAnimationFrame, nullptr);
}

void startFrames() {
    g_page.framesRunning = true;
    requestAnimationFrames();
}

// Input may change the picture: draw on the next animation frame.
void wake() {
    if (g_page.framesRunning) requestAnimationFrames();
}

// CSS pixels from the canvas's top-left corner to surface (drawable) pixels.
PixelPoint surfacePoint(double cssX, double cssY) {
    double cssW = 0, cssH = 0;
    g_page.platform->cssSize(cssW, cssH);
    const PixelSize s = g_page.platform->surfaceSize();
    if (cssW <= 0 || cssH <= 0) return {cssX, cssY};
    return {cssX * s.width / cssW, cssY * s.height / cssH};
}

}  // namespace

void runInPage(GameLoop& loop, WebPlatform& platform) {
    g_page.loop = &loop;
    g_page.platform = &platform;
    startFrames();
}

bool runningInPage() { return g_page.loop != nullptr; }

}  // namespace kel::web

using kel::web::g_page;

extern "C" {

// Touch phases: 0 began, 1 moved, 2 ended, 3 cancelled. `finger` is the
// pointer's id; x and y are CSS pixels from the canvas's top-left corner.
EMSCRIPTEN_KEEPALIVE void kelmora_touch(int phase, double finger, double x, double y) {
    if (!g_page.loop) return;
    static constexpr kel::InputType kTypes[] = {kel::InputType::TouchBegan, kel::InputType::TouchMoved,
                                                kel::InputType::TouchEnded, kel::InputType::TouchCancelled};
    if (phase < 0 || phase > 3) return;
    g_page.loop->handle(kel::InputEvent::touch(kTypes[phase], static_cast<kel::FingerId>(finger),
                                               kel::web::surfacePoint(x, y)));
    kel::web::wake();
}

EMSCRIPTEN_KEEPALIVE void kelmora_back_key() {
    if (!g_page.loop) return;
    g_page.loop->handle(kel::InputEvent::of(kel::InputType::BackKey));
    kel::web::wake();
}

// The page was hidden (1) or shown again (0). Hidden, the loop stops and all
// sound is held; shown, both come back as on the desktop (the music only if
// the player left sound on).
EMSCRIPTEN_KEEPALIVE void kelmora_set_background(int hidden) {
    if (!g_page.loop || (hidden != 0) == g_page.loop->inBackground()) return;
    if (hidden) {
        g_page.loop->handle(kel::InputEvent::of(kel::InputType::FocusLost));
        kel::web::WebAudio::suspendOutput();
    } else {
        kel::web::WebAudio::resumeOutput();
        g_page.loop->handle(kel::InputEvent::of(kel::InputType::FocusRegained));
        kel::web::startFrames();
    }
}

EMSCRIPTEN_KEEPALIVE int kelmora_frames_running() { return g_page.framesRunning ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE double kelmora_steps() { return g_page.loop ? static_cast<double>(g_page.loop->stepsRun()) : 0; }

// Tests on a manual clock: n fixed steps. They run as displayed frames of
// up to the loop's catch-up limit each, so a long wait draws a few frames
// instead of one per step; the steps themselves are the same.
EMSCRIPTEN_KEEPALIVE void kelmora_step(int n) {
    if (!g_page.loop || !g_page.platform->manualClock()) return;
    while (n > 0) {
        const int steps = n < kel::GameLoop::kMaxStepsPerFrame ? n : kel::GameLoop::kMaxStepsPerFrame;
        g_page.platform->advanceClock(steps * kel::GameLoop::kStep);
        g_page.loop->frame(g_page.platform->nowSeconds());
        n -= steps;
    }
}

}  // extern "C"
