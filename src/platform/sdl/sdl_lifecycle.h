#pragma once
// Window and system events that send the game to the background (minimised,
// hidden, or the app paused by the system) and bring it back.
#include <SDL.h>

#include "engine/director.h"

namespace kel::sdl {

class Lifecycle {
public:
    explicit Lifecycle(Application& app) : app_(app) {}
    // Calls the application's background or foreground callback when the
    // event changes the state; each change is reported once. True if the
    // event was one of these.
    bool handle(const SDL_Event& e);
    bool inBackground() const { return background_; }

private:
    void toBackground();
    void toForeground();
    Application& app_;
    bool background_ = false;
};

}  // namespace kel::sdl
