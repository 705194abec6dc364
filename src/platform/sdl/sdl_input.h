#pragma once
// Mouse, touch-screen and key events become the loop's input events, in
// surface pixels. Which touch the game follows is the loop's rule, the
// same on every backend; this only translates.
#include <SDL.h>

#include <functional>
#include <set>
#include <vector>

#include "platform/input_event.h"
#include "platform/view.h"

namespace kel::sdl {

class SdlInput {
public:
    // How many fingers the system says are down on a touch device; SDL's
    // own answer unless a test stands in for it.
    using FingerCount = std::function<int(SDL_TouchID)>;
    explicit SdlInput(FingerCount count = SDL_GetNumTouchFingers) : count_(std::move(count)) {}

    // Appends the events `e` stands for (none if it is not input).
    // `windowPoints` is the window's size in points (mouse positions come in
    // points), `surface` its drawable size in pixels.
    void translate(const SDL_Event& e, PixelSize windowPoints, PixelSize surface, std::vector<InputEvent>& out);

private:
    FingerCount count_;
    std::set<SDL_FingerID> down_;  // fingers seen down and not yet up
};

}  // namespace kel::sdl
