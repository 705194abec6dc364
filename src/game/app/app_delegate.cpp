#include "game/app/app_delegate.h"

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/engine_context.h"
#include "game/app/screen_registry.h"
#include "game/core/game_launch.h"
#include "game/core/game_state.h"
#include "game/core/navigation.h"
#include "game/screens/Main_Screen.h"

namespace kelmora {
namespace {
// The app's launch: the game's flags, the navigator over the screen
// registry and the application object, made by the native entry and
// dropped with everything else of the launch by EngineContext::shutdown().
class AppLaunch : public GameLaunch {
public:
    explicit AppLaunch(const GameState& carried) : registry_(makeScreenNavigator()) {
        state = carried;
        navigator = registry_.get();
    }
    AppDelegate app;

private:
    std::unique_ptr<Navigator> registry_;
};

AppLaunch* appLaunch() { return dynamic_cast<AppLaunch*>(kel::EngineContext::get().launch.get()); }
}  // namespace

AppDelegate* nativeEntry(void*) {
    kel::platformLog("main", "Kelmora native library loaded");
    if (AppLaunch* launch = appLaunch()) return &launch->app;
    // Flags set before the entry (on a bare launch) carry over into it.
    auto& slot = kel::EngineContext::get().launch;
    auto launch = std::make_unique<AppLaunch>(slot ? currentLaunch().state : GameState{});
    AppDelegate* app = &launch->app;
    slot = std::move(launch);
    return app;
}

AppDelegate* application() {
    AppLaunch* launch = appLaunch();
    return launch ? &launch->app : nullptr;
}

AppDelegate::ContextAttrs AppDelegate::contextAttrs() { return {}; }

bool AppDelegate::applicationDidFinishLaunching() {
    auto& director = kel::Director::instance();
    if (!director.openGLView()) director.setOpenGLView(kel::GLView::create("Orvandel"));

    GameState& game = gameState();
    game.isiphone5 = kTallLayout;
    game.i5_height = kTallLayoutHeight;

    director.setAnimationInterval(1.0 / 60);
    director.openGLView()->setDesignResolutionSize(768, 1024, kel::GLView::Policy::ExactFit);

    auto& audio = kel::Audio::instance();
    // Every spoken line of the pack is a voice, heard whole (assets/sound/voices.txt).
    audio.setVoices({
#include "spoken_lines.inc"
    });
    audio.playBackgroundMusic("mainmenu.mp3", true);
    audio.setBackgroundMusicVolume(1.0f);
    audio.setEffectsVolume(1.0f);

    director.runWithScene(firstScene_ ? firstScene_() : Main_Screen::createScene());
    return true;
}

// Nothing may sound from the background: a looping tool sound would play on
// from a hidden app. The effects come back with the game; the music only
// when sound is on.
void AppDelegate::applicationDidEnterBackground() {
    kel::Director::instance().stopAnimation();
    auto& audio = kel::Audio::instance();
    audio.pauseBackgroundMusic();
    audio.pauseAllEffects();
}

void AppDelegate::applicationWillEnterForeground() {
    kel::Director::instance().startAnimation();
    auto& audio = kel::Audio::instance();
    audio.resumeAllEffects();
    if (gameState().is_music_on) audio.resumeBackgroundMusic();
}

}  // namespace kelmora
