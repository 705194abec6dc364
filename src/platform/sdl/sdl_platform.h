#pragma once
// PLATFORM:      desktop (Linux, Windows, macOS) and anything else SDL2 runs
//                on, in a resizable window.
// LIMITATIONS:   one touch at a time (the game's rule); no interstitial ads
//                (showFullAd is logged); the store, more-games and share
//                pages open in the system browser behind a parental gate.
// CONFIGURATION: the window opens at 576 x 768 points; SDL's own environment
//                variables (SDL_VIDEODRIVER, SDL_AUDIODRIVER, ...) pick the
//                drivers; the page addresses are build settings
//                (KELMORA_RATE_URL, KELMORA_MORE_GAMES_URL, KELMORA_SHARE_URL);
//                the device's records (the gate's lock) are files in
//                $XDG_DATA_HOME/kelmora/ (file_device_store.h, POSIX).
// DEPENDENCIES:  SDL2, SDL2_mixer, FFmpeg (m4a), the engine and the platform
//                interface.
//
// The window is the one the game asks for at start-up (the engine's view
// factory opens it); until then the surface has no size.
#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/desktop_host.h"
#include "platform/files/file_device_store.h"
#include "platform/sdl/mixer_audio.h"
#include "platform/sdl/sdl_frame_renderer.h"
#include "platform/sdl/renderer_choice.h"
#include "platform/sdl/sdl_input.h"

namespace kel::sdl {

class SdlView;

class SdlPlatform : public Platform {
public:
    // Expects SDL's video and events started. Opens the audio device (or
    // stays silent, saying so once) and makes the engine's views SDL windows
    // drawn by the renderer the preference picks (renderer_choice.h).
    explicit SdlPlatform(RendererPreference renderer = RendererPreference::Automatic);
    ~SdlPlatform() override;

    // The game's window; null before start-up or when none could be opened.
    SdlView* window() const;

    const char* name() const override { return "sdl"; }
    PixelSize surfaceSize() const override;
    FrameRenderer* renderer() override;
    void present() override;
    double nowSeconds() const override;
    bool pumpEvents(GameLoop& loop) override;
    void waitEvents(double seconds) override;
    void idle(double seconds) override;
    AudioBackend* audio() override { return &audio_; }
    AssetSource* assets() override { return nullptr; }
    HostServices* hostServices() override { return &host_; }
    DeviceStore* deviceStore() override { return &store_; }

private:
    MixerAudio audio_;
    files::FileDeviceStore store_;  // before the host: its gate keeps the lock here
    DesktopHost host_;
    SdlInput input_;
    std::unique_ptr<SdlFrameRenderer> renderer_;
    std::vector<InputEvent> events_;
};

}  // namespace kel::sdl
