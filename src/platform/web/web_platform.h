#pragma once
// PLATFORM:      a web page (Emscripten, WebAssembly), on any browser with
//                WebGL 1 and Web Audio: phones and tablets first.
// LIMITATIONS:   the page cannot block, so the loop is driven one displayed
//                frame at a time from requestAnimationFrame (web_page.cpp)
//                and waitEvents/idle are never needed. No interstitial ads.
// CONFIGURATION: the canvas is `#canvas`; the page (page/page.js) sizes it
//                to the whole viewport at the device pixel ratio, measures
//                the safe-area insets and sends input; the rate,
//                more-games and share addresses are build settings
//                (KELMORA_RATE_URL, KELMORA_MORE_GAMES_URL, KELMORA_SHARE_URL).
// DEPENDENCIES:  Emscripten's html5 and WebGL (GLES2) headers; the page's
//                audio.js and host.js. Nothing of the game: the composition
//                root (src/main/web) joins it to the game.
#include <memory>

#include "platform/platform.h"
#include "platform/web/web_assets.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_device_store.h"
#include "platform/web/web_host.h"
#include "platform/web/web_renderer.h"

namespace kel::web {

struct ContextAttributes {
    bool alpha = true, depth = true, stencil = true;
};

class WebPlatform : public Platform {
public:
    // manualClock: the clock moves only by advanceClock (tests that step
    // frames one by one); otherwise it is the page's own clock.
    explicit WebPlatform(bool manualClock = false) : manualClock_(manualClock) {}
    ~WebPlatform() override;

    // Creates the WebGL context on the canvas and the renderer. False (and
    // a log line) if the browser gives no WebGL.
    bool createSurface(const ContextAttributes& attributes);
    void advanceClock(double seconds) { manualNow_ += seconds; }
    bool manualClock() const { return manualClock_; }
    // The browser took the WebGL context away, and gave it back.
    void contextLost();
    void contextRestored();
    // The canvas's size in CSS pixels: what the page measures touches in.
    void cssSize(double& width, double& height) const;
    // Uploads the image's texture ahead of the frame that first draws it.
    void prepareTexture(const Image& image) {
        if (renderer_) renderer_->prepareTexture(image);
    }

    const char* name() const override { return "web"; }
    PixelSize surfaceSize() const override;
    // The page's safe-area insets (CSS pixels, window.kelmoraSafeArea) in
    // canvas pixels.
    PixelInsets safeAreaInsets() const override;
    FrameRenderer* renderer() override;
    void present() override {}  // the browser presents when the frame callback returns
    double nowSeconds() const override;
    bool pumpEvents(GameLoop&) override { return true; }  // events arrive by callback
    void waitEvents(double) override;
    void idle(double) override;
    AudioBackend* audio() override { return audioOverride_ ? audioOverride_ : &audio_; }
    AssetSource* assets() override { return &assets_; }
    HostServices* hostServices() override { return hostOverride_ ? hostOverride_ : &host_; }
    DeviceStore* deviceStore() override { return &store_; }
    // The test build's script runs hand audio and host requests to the
    // runner's trace recorder instead of Web Audio and the page.
    void recordServicesWith(AudioBackend& audio, HostServices& host) {
        audioOverride_ = &audio;
        hostOverride_ = &host;
    }

private:
    bool manualClock_;
    double manualNow_ = 0;
    WebAudio audio_;
    WebHost host_;
    WebAssets assets_;
    WebDeviceStore store_;
    AudioBackend* audioOverride_ = nullptr;
    HostServices* hostOverride_ = nullptr;
    std::unique_ptr<WebRenderer> renderer_;
    int context_ = 0;  // the WebGL context's handle
};

}  // namespace kel::web
