#include "platform/sdl/desktop_app.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <random>

#include "app/AppDelegate.h"
#include "app/screen_registry.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/log.h"
#include "engine/random.h"
#include "platform/sdl/desktop_host.h"
#include "platform/sdl/mixer_audio.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_lifecycle.h"
#include "platform/sdl/sdl_view.h"

namespace kel::sdl {
namespace {

double secondsSince(Uint64 start) {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// The frame loop and the window's lifecycle around one launched game.
class DesktopLoop {
public:
    DesktopLoop(kelmora::AppDelegate& app, SdlView& view, DesktopHost& host, double quitAfter)
        : lifecycle_(app), view_(view), host_(host), quitAfter_(quitAfter) {
        renderer_ = std::make_unique<SceneRenderer>(view.renderer());
    }

    void run() {
        Director& director = Director::instance();
        const Uint64 launched = SDL_GetPerformanceCounter();
        Uint64 lastTick = launched;
        while (running_) {
            const Uint64 frameStart = SDL_GetPerformanceCounter();
            SDL_Event e;
            // Nothing to animate: sleep until something happens.
            if ((lifecycle_.inBackground() || !director.isAnimating()) && SDL_WaitEventTimeout(&e, 100)) handle(e);
            while (SDL_PollEvent(&e)) handle(e);
            host_.runPending();
            if (quitAfter_ > 0 && secondsSince(launched) >= quitAfter_) break;
            if (!running_) break;
            if (lifecycle_.inBackground() || !director.isAnimating()) {
                lastTick = SDL_GetPerformanceCounter();
                continue;
            }
            // Real elapsed time, so the game keeps its speed if a frame is
            // late; capped so a stall (a dialog, a dragged window) is not one jump.
            double dt = std::min(secondsSince(lastTick), 0.1);
            lastTick = SDL_GetPerformanceCounter();
            director.tick(static_cast<float>(dt));
            renderer_->drawFrame();
            SDL_RenderPresent(view_.renderer());
            // Vsync paces the loop; without it (or on a faster display) hold to the frame interval.
            double spare = director.animationInterval() - secondsSince(frameStart);
            if (spare > 0.001) SDL_Delay(static_cast<Uint32>(spare * 1000));
        }
    }

private:
    void handle(const SDL_Event& e) {
        if (e.type == SDL_QUIT) {
            running_ = false;
            return;
        }
        if (e.type == SDL_RENDER_DEVICE_RESET) {
            // Every texture is gone with the device; start the renderer afresh.
            renderer_ = std::make_unique<SceneRenderer>(view_.renderer());
            return;
        }
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) view_.syncFrameSize();
        bool wasBackground = lifecycle_.inBackground();
        if (lifecycle_.handle(e)) {
            // A touch held when the window went away never gets its release.
            if (!wasBackground && lifecycle_.inBackground()) input_.cancel();
            return;
        }
        if (!lifecycle_.inBackground()) input_.handle(e, view_);
    }

    Lifecycle lifecycle_;
    SdlView& view_;
    DesktopHost& host_;
    double quitAfter_;
    std::unique_ptr<SceneRenderer> renderer_;
    InputRouter input_;
    bool running_ = true;
};

void releaseEngine() {
    kelmora::setHostServices(nullptr);
    Audio::instance().setBackend(nullptr);
    Director::instance().reset();
    Director::instance().setOpenGLView(nullptr);  // closes the window
    EventDispatcher::instance().reset();
}
}  // namespace

int runDesktop(const DesktopOptions& options) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        kel::platformLog("video", std::string("cannot start SDL video: ") + SDL_GetError());
        return 1;
    }
    setAssetRoot(options.assets);
    seedAllRandom(options.seed ? *options.seed : std::random_device{}());
    int status = 0;
    {
        MixerAudio audio;
        audio.open();
        Audio::instance().setBackend(&audio);
        DesktopHost host;
        kelmora::setHostServices(&host);
        installViewFactory(options.renderer);

        kelmora::AppDelegate* app = kelmora::nativeEntry(nullptr);
        if (!options.scene.empty()) {
            std::string name = options.scene;
            app->setFirstSceneOverride([name] { return kelmora::createScreenByName(name); });
        }
        app->initGLContextAttrs();
        app->applicationDidFinishLaunching();

        if (auto* view = dynamic_cast<SdlView*>(Director::instance().openGLView())) {
            host.setParentWindow(view->window());
            DesktopLoop(*app, *view, host, options.quitAfter).run();
        } else {
            status = 1;  // the reason is logged by the view
        }
        releaseEngine();
    }
    SDL_Quit();
    return status;
}

}  // namespace kel::sdl
