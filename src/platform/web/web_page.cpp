#include "platform/web/web_page.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "platform/web/web_audio.h"

namespace kel::web {
namespace {

struct Page {
    GameLoop* loop = nullptr;
    WebPlatform* platform = nullptr;
    bool framesRunning = false;
    bool firstFrameShown = false;
};
Page g_page;

EM_BOOL onAnimationFrame(double, void*) {
    // In the background the loop is stopped: no callbacks until the page is back.
    if (g_page.loop->inBackground()) {
        g_page.framesRunning = false;
        return EM_FALSE;
    }
    // The next frame is asked for before this one runs, so a frame that
    // throws (in the page's JavaScript, say) does not end the loop.
    emscripten_request_animation_frame(onAnimationFrame, nullptr);
    if (g_page.loop->frame(g_page.platform->nowSeconds()).rendered) frameShown();
    return EM_FALSE;
}

void startFrames() {
    if (g_page.framesRunning) return;
    g_page.framesRunning = true;
    emscripten_request_animation_frame(onAnimationFrame, nullptr);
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
void frameShown() {
    if (g_page.firstFrameShown) return;
    // The page starts the rest of its download on it, and the load-time
    // benchmark reads it: when the first frame of the game was drawn.
    g_page.firstFrameShown = true;
    EM_ASM(performance.mark('kelmora-first-frame'));
}

GameLoop* pageLoop() { return g_page.loop; }
WebPlatform* pagePlatform() { return g_page.platform; }
bool framesRunning() { return g_page.framesRunning; }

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
}

EMSCRIPTEN_KEEPALIVE void kelmora_back_key() {
    if (g_page.loop) g_page.loop->handle(kel::InputEvent::of(kel::InputType::BackKey));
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

}  // extern "C"
