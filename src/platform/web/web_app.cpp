/*
 * Runs one game per page, kept in a single global record that launch() creates and nothing frees.
 * Each animation frame turns the elapsed browser time into fixed steps and then paints once, while
 * the exported functions bring in touches, the back key and visibility changes. The loop ends
 * itself when the page is hidden or the director stops animating, and a return to the foreground
 * starts it again. With manual frames the loop still paints, but only kelmora_step advances the
 * game.
 */
#include "platform/web/web_app.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <memory>
#include <random>

#include "app/AppDelegate.h"
#include "app/screen_registry.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/random.h"
#include "platform/web/frame_painter.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_host.h"
#include "platform/web/web_view.h"

namespace kel::web {
namespace {

constexpr double kStep = 1.0 / 60.0;
// A tab that was throttled or stalled catches up at most this much, so a
// long pause is not replayed as a burst of frames.
constexpr int kMaxStepsPerFrame = 6;

struct Game {
    kelmora::AppDelegate* app = nullptr;
    WebAudio audio;
    WebHost host;
    std::unique_ptr<FramePainter> painter;
    bool manualFrames = false;
    bool background = false;
    bool loopRunning = false;
    // Negative means no earlier frame: the first one after a start only records its time and steps
    // nothing.
    double lastTime = -1;  // ms, of the last animation frame
    double carried = 0;    // seconds not yet stepped
    long long frames = 0;  // fixed steps taken since launch
};
Game* g_game = nullptr;

void stepOnce() {
    Director::instance().tick(static_cast<float>(kStep));
    ++g_game->frames;
}

// Needs the painter, which launch() makes before it sets app, so callers that test app are
// covered.
void paint() {
    CanvasSize s = canvasSize();
    syncViewSize();
    g_game->painter->paint(s.drawableWidth, s.drawableHeight);
}

EM_BOOL onAnimationFrame(double timeMs, void*) {
    Game& game = *g_game;
    if (game.background || !Director::instance().isAnimating()) {
        // Returning EM_FALSE ends the browser's callbacks, so the flag must be cleared here or
        // startLoop() would never ask for new ones.
        game.loopRunning = false;
        return EM_FALSE;
    }
    if (!game.manualFrames) {
        if (game.lastTime >= 0) game.carried += (timeMs - game.lastTime) / 1000.0;
        game.lastTime = timeMs;
        int steps = 0;
        // A 40 ms frame runs two steps and carries about 6.7 ms over; on a fast display some
        // frames run none and only paint.
        while (game.carried >= kStep && steps < kMaxStepsPerFrame) {
            stepOnce();
            game.carried -= kStep;
            ++steps;
        }
        // At the limit the remainder is dropped: after a 500 ms gap six steps cover 100 ms and the
        // other 400 ms are forgotten.
        if (steps == kMaxStepsPerFrame) game.carried = 0;
    }
    paint();
    return EM_TRUE;
}

void startLoop() {
    // If the page is hidden and shown again before the next animation frame, the old loop is still
    // registered; a second request would paint every frame twice.
    if (g_game->loopRunning) return;
    g_game->loopRunning = true;
    g_game->lastTime = -1;
    g_game->carried = 0;
    emscripten_request_animation_frame_loop(onAnimationFrame, nullptr);
}

}  // namespace

bool launched() { return g_game != nullptr; }
bool inBackground() { return g_game && g_game->background; }

void launch(const LaunchOptions& options) {
    if (g_game) return;
    g_game = new Game;  // lives as long as the page
    g_game->manualFrames = options.manualFrames;
    // Seed 0 asks for a random one; any other value is used as given, for a repeatable run.
    seedAllRandom(options.seed ? options.seed : std::random_device{}());
    Audio::instance().setBackend(&g_game->audio);
    kelmora::setHostServices(&g_game->host);
    installViewFactory();
    // Without a context the record stays, so launched() is true and later launches are ignored,
    // but app remains null and no loop starts.
    if (!createContext()) return;
    g_game->painter = std::make_unique<FramePainter>();

    g_game->app = kelmora::nativeEntry(nullptr);
    if (!options.firstScene.empty()) {
        std::string name = options.firstScene;
        // The lambda holds its own copy of the name, as options may be gone by the time it is
        // called.
        g_game->app->setFirstSceneOverride([name] { return kelmora::createScreenByName(name); });
    }
    g_game->app->initGLContextAttrs();
    g_game->app->applicationDidFinishLaunching();
    startLoop();
}

void setBackground(bool background) {
    // Repeated reports of the same state are ignored, so the app gets its enter and leave calls in
    // pairs.
    if (!g_game || !g_game->app || g_game->background == background) return;
    g_game->background = background;
    if (background) {
        // A finger held as the page went away never gets its release.
        EventDispatcher::instance().touchCancelled();
        g_game->app->applicationDidEnterBackground();
        WebAudio::suspendOutput();
    } else {
        WebAudio::resumeOutput();
        g_game->app->applicationWillEnterForeground();
        // The loop may have ended itself while hidden. The background flag is already false here,
        // or the first callback would stop it again.
        startLoop();
    }
}

}  // namespace kel::web

// --- what the page's scripts call --------------------------------------------

using kel::web::g_game;

extern "C" {

EMSCRIPTEN_KEEPALIVE void kelmora_launch(double seed, const char* firstScene, int manualFrames) {
    kel::web::LaunchOptions options;
    // Fractions are cut off, so 0.5 becomes 0 and means a random seed; whole numbers up to 2^53
    // arrive exactly. Negative values must not be passed.
    options.seed = static_cast<uint64_t>(seed);
    options.firstScene = firstScene ? firstScene : "";
    options.manualFrames = manualFrames != 0;
    kel::web::launch(options);
}

// Touch phases: 0 began, 1 moved, 2 ended, 3 cancelled. x and y are CSS
// pixels from the canvas's top-left corner.
EMSCRIPTEN_KEEPALIVE void kelmora_touch(int phase, double x, double y) {
    if (!g_game || g_game->background) return;
    kel::web::syncViewSize();
    kel::GLView* view = kel::Director::instance().openGLView();
    if (!view) return;
    kel::Vec2 p = view->viewToDesign({static_cast<float>(x), static_cast<float>(y)});
    auto& input = kel::EventDispatcher::instance();
    switch (phase) {
        case 0: input.touchBegan(p); break;
        case 1: input.touchMoved(p); break;
        case 2: input.touchEnded(p); break;
        default: input.touchCancelled(); break;
    }
}

EMSCRIPTEN_KEEPALIVE void kelmora_back_key() {
    if (g_game && !g_game->background) kel::EventDispatcher::instance().keyReleased(kel::kKeyBack);
}

EMSCRIPTEN_KEEPALIVE void kelmora_set_background(int background) { kel::web::setBackground(background != 0); }

// Stays 1 after the page is hidden until the next animation frame callback clears the flag.
EMSCRIPTEN_KEEPALIVE int kelmora_loop_running() { return g_game && g_game->loopRunning ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE double kelmora_frames() { return g_game ? static_cast<double>(g_game->frames) : 0; }

// Tests that run with manual frames: advance n fixed steps, then draw.
EMSCRIPTEN_KEEPALIVE void kelmora_step(int n) {
    if (!g_game || !g_game->app || g_game->background) return;
    // Stops early if a step ends the animation; with n zero or negative it only paints.
    for (int i = 0; i < n && kel::Director::instance().isAnimating(); ++i) kel::web::stepOnce();
    kel::web::paint();
}

}  // extern "C"
