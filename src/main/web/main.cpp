// The game in a web page: joins the browser backend to the game. main()
// only readies the asset folder; the page launches the game
// (kelmora_launch) once its start screen has had the player's tap, which
// browsers require before any sound plays, so the title's music, jingle
// and input lock start together as on every other host.
#include <emscripten/emscripten.h>

#include <random>

#include "game/app/app_delegate.h"
#include "game/app/screen_registry.h"
#include "engine/assets.h"
#include "engine/random.h"
#include "platform/game_loop.h"
#include "platform/web/web_page.h"
#include "platform/web/web_platform.h"

int main() {
    // The pack is preloaded into the page's file system (CMakeLists.txt).
    kel::setAssetRoot("/pack");
    return 0;
}

extern "C" {

// seed 0: a fresh one. firstScene empty: the title screen. manualFrames:
// tests advance the clock themselves (kelmora_step).
EMSCRIPTEN_KEEPALIVE void kelmora_launch(double seed, const char* firstScene, int manualFrames) {
    if (kel::web::runningInPage()) return;
    kel::seedAllRandom(seed > 0 ? static_cast<uint64_t>(seed) : std::random_device{}());
    // Both live as long as the page.
    static kel::web::WebPlatform platform(manualFrames != 0);
    const auto want = kelmora::AppDelegate::contextAttrs();
    if (!platform.createSurface({want.alpha > 0, want.depth > 0, want.stencil > 0})) return;

    kelmora::AppDelegate* app = kelmora::nativeEntry(nullptr);
    kelmora::startOnScreen(*app, firstScene ? firstScene : "");
    static kel::GameLoop loop(platform, *app);
    loop.launch();
    kel::web::runInPage(loop, platform);
}

}  // extern "C"
