#pragma once
// PLATFORM:      none; the starting point of a new backend. Copy this
//                folder to src/platform/<host>/, rename the class and fill
//                in each call for the host.
// LIMITATIONS:   draws nothing, plays nothing, reads no input, has no host
//                services. Every call a real backend must answer logs a
//                warning the first time it is made, so a half-done port
//                says what it is missing instead of failing silently.
// CONFIGURATION: none. A real backend states here what it reads (build
//                settings, command line, environment), e.g. the SDL
//                backend's window size and the browser's canvas id.
// DEPENDENCIES:  the engine (src/engine) and the platform interface
//                (src/platform/*.h) only. A backend includes nothing of the
//                game (app/, screens/, panels/, surgery/): a small main per
//                target joins it to the game.
//
// How the pieces meet: the backend's main builds the backend, makes the
// game's application object, hands both to a kel::GameLoop, calls launch()
// and then either run() (a host that can block) or frame(now) once per
// displayed frame (a host that calls back, like a browser). Input goes in
// through GameLoop::handle as kel::InputEvent, in surface pixels.
#include <set>
#include <string>

#include "platform/platform.h"

namespace kel::templ {

class TemplatePlatform : public Platform {
public:
    const char* name() const override { return "template"; }

    PixelSize surfaceSize() const override;
    FrameRenderer* renderer() override;
    void present() override;
    double nowSeconds() const override;
    bool pumpEvents(GameLoop& loop) override;
    void waitEvents(double seconds) override;
    void idle(double seconds) override;
    AudioBackend* audio() override;
    AssetSource* assets() override;
    HostServices* hostServices() override;

private:
    // Logs "<call> is not supported on this platform" once per call.
    void unsupported(const char* call) const;
    mutable std::set<std::string> warned_;
};

}  // namespace kel::templ
