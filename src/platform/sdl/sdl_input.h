#pragma once
// Mouse, touch-screen and key events become the engine's touches (one at a
// time, design space) and back key.
#include <SDL.h>

#include "engine/director.h"

namespace kel::sdl {

class InputRouter {
public:
    // Delivers the event if it is input; true if it was. `view` converts
    // window points to design points.
    bool handle(const SDL_Event& event, const GLView& view);
    // Ends a touch in progress without a release (the window went away).
    void cancel();
    bool touching() const { return source_ != Source::None; }

private:
    enum class Source { None, Mouse, Finger };
    Source source_ = Source::None;
    SDL_FingerID finger_ = 0;
};

}  // namespace kel::sdl
