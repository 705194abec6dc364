// The game in a web page: joins the browser backend to the game. main()
// only readies the asset folder. Once the page's code has loaded, the page
// asks for the WebGL context (kelmora_prepare) while its start screen still
// shows, and launches the game (kelmora_launch) after the player's tap,
// which browsers require before any sound plays, so the title's music,
// jingle and input lock start together as on every other host.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "engine/assets.h"
#include "engine/image.h"
#include "engine/random.h"
#include "game/app/app_delegate.h"
#include "game/app/screen_registry.h"
#include "platform/game_loop.h"
#include "engine/log.h"
#include "platform/web/web_page.h"
#include "platform/web/web_platform.h"

namespace {
// Lives as long as the page once made.
std::unique_ptr<kel::web::WebPlatform> g_platform;

// A seed from the page's address: a whole number from 1 to 2^53 (what a
// double holds exactly). Anything else, logged, gives a fresh seed.
uint64_t seedFrom(double seed) {
    if (seed == 0) return std::random_device{}();
    if (!std::isfinite(seed) || seed < 1 || seed > 9007199254740992.0 || seed != std::floor(seed)) {
        kel::platformLog("web", "seed " + std::to_string(seed) + " is not a whole number from 1 to 2^53: a fresh one is used");
        return std::random_device{}();
    }
    return static_cast<uint64_t>(seed);
}

// An unknown screen name is logged and the title is shown, as on the desktop.
std::string firstScreenFrom(const char* name) {
    const std::string wanted = name ? name : "";
    if (wanted.empty()) return wanted;
    const auto names = kelmora::screenNames();
    if (std::find(names.begin(), names.end(), wanted) != names.end()) return wanted;
    kel::platformLog("web", "no screen named '" + wanted + "': starting on the title");
    return {};
}
}  // namespace

int main() {
    // The page writes the pack's files into its file system at /pack.
    kel::setAssetRoot("/pack");
#ifndef KELMORA_TEST_HOOKS
    // The game's debug log (a line per touch) is for the runner and the
    // tests; the shipped page's console keeps only the platform's warnings.
    kel::setLogSink([](const std::string&) {});
#endif
    return 0;
}

extern "C" {

// Makes the WebGL context. 0 if the browser gives none. manualFrames (test
// build only): tests advance the clock themselves.
EMSCRIPTEN_KEEPALIVE int kelmora_prepare(int manualFrames) {
    if (g_platform) return 1;
#ifndef KELMORA_TEST_HOOKS
    manualFrames = 0;
#endif
    auto platform = std::make_unique<kel::web::WebPlatform>(manualFrames != 0);
    const auto want = kelmora::AppDelegate::contextAttrs();
    if (!platform->createSurface({want.alpha > 0, want.depth > 0, want.stencil > 0})) return 0;
    g_platform = std::move(platform);
    return 1;
}

// Decodes the named images (one name a line) into the engine's cache and
// makes their textures, so the title's first frame does not wait for them
// after the tap.
EMSCRIPTEN_KEEPALIVE void kelmora_warm_images(const char* names) {
    std::istringstream lines(names ? names : "");
    for (std::string name; std::getline(lines, name);) {
        if (name.empty()) continue;
        auto image = kel::ImageCache::instance().acquire(name);
        if (g_platform) g_platform->prepareTexture(*image);
    }
}

// seed 0: a fresh one. firstScene empty: the title screen. 0 if the game
// cannot start (no WebGL context).
EMSCRIPTEN_KEEPALIVE int kelmora_launch(double seed, const char* firstScene) {
    if (kel::web::runningInPage()) return 1;
    if (!g_platform && !kelmora_prepare(0)) return 0;
    kel::seedAllRandom(seedFrom(seed));
    kelmora::AppDelegate* app = kelmora::nativeEntry(nullptr);
    kelmora::startOnScreen(*app, firstScreenFrom(firstScene));
    static kel::GameLoop loop(*g_platform, *app);
    loop.launch();
    kel::web::runInPage(loop, *g_platform);
    return 1;
}

}  // extern "C"
