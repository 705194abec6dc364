// kelmora [--assets DIR] [--scene NAME] [--seed N] [--quit-after SECONDS] [--renderer auto|software|accelerated]
//         [--gl-renderer]
// The game in a desktop window: the SDL backend joined to the game through
// the shared loop. The only place that knows both.
#include <SDL.h>

#include <cstdio>
#include <random>

#include "game/app/app_delegate.h"
#include "game/app/screen_registry.h"
#include "engine/assets.h"
#include "engine/engine_context.h"
#include "engine/log.h"
#include "engine/random.h"
#include "platform/game_loop.h"
#include "platform/sdl/desktop_options.h"
#include "platform/sdl/gl_probe.h"
#include "platform/sdl/sdl_platform.h"

#ifndef KELMORA_DEFAULT_ASSETS
#define KELMORA_DEFAULT_ASSETS "pack"
#endif

int main(int argc, char** argv) {
    kel::sdl::DesktopOptions options;
    options.assets = KELMORA_DEFAULT_ASSETS;
    std::string error;
    if (!kel::sdl::parseDesktopOptions(argc, argv, kelmora::screenNames(), options, error)) {
        std::fprintf(stderr, "kelmora: %s\n%s\n", error.c_str(), kel::sdl::desktopUsage());
        return 2;
    }
    // The window's renderer depends on the GL driver's name, asked of a copy
    // of the game that works while this one starts.
    if (!options.printGlRenderer && options.renderer == kel::sdl::RendererPreference::Automatic)
        kel::sdl::startGlRendererProbe();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        kel::platformLog("video", std::string("cannot start SDL video: ") + SDL_GetError());
        return 1;
    }
    if (options.printGlRenderer) {
        int status = kel::sdl::printGlRenderer();
        SDL_Quit();
        return status;
    }
    kel::setAssetRoot(options.assets);
    kel::seedAllRandom(options.seed ? *options.seed : std::random_device{}());
    int status = 0;
    {
        kel::sdl::SdlPlatform platform(options.renderer);
        kelmora::AppDelegate* app = kelmora::nativeEntry(nullptr);
        kelmora::startOnScreen(*app, options.scene);
        kel::GameLoop loop(platform, *app);
        loop.launch();
        if (platform.window()) loop.run(options.quitAfter);
        else status = 1;  // the reason is logged by the view
        // The engine lets go of the scenes, the window's textures and the
        // audio device before the backend closes them.
        kel::EngineContext::get().shutdown();
    }
    SDL_Quit();
    return status;
}
