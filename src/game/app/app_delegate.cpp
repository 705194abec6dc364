#include "game/app/app_delegate.h"

#include "engine/audio.h"
#include "engine/log.h"
#include "game/app/screen_registry.h"
#include "game/core/game_state.h"
#include "game/core/navigation.h"
#include "game/screens/Main_Screen.h"

namespace kelmora {
namespace {
std::unique_ptr<AppDelegate> g_app;
}

AppDelegate* nativeEntry(void*) {
    kel::platformLog("main", "Kelmora native library loaded");
    installNavigator(&screenNavigator());
    if (!g_app) g_app = std::make_unique<AppDelegate>();
    return g_app.get();
}

AppDelegate* application() { return g_app.get(); }

AppDelegate::ContextAttrs AppDelegate::contextAttrs() { return {}; }

bool AppDelegate::applicationDidFinishLaunching() {
    auto& director = kel::Director::instance();
    if (!director.openGLView()) director.setOpenGLView(kel::GLView::create("Orvandel"));

    isiphone5 = kTallLayout;
    i5_height = kTallLayoutHeight;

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
    if (is_music_on) audio.resumeBackgroundMusic();
}

}  // namespace kelmora
