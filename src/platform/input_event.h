#pragma once
// What a backend pushes into the game loop: touches in surface pixels, the
// back key, and the application leaving and regaining the foreground.
#include <cstdint>

namespace kel {

// A point on the surface in pixels, origin top-left, y down. Doubles, so
// that a design point sent through the view and back comes out unchanged.
struct PixelPoint {
    double x = 0, y = 0;
};

// Any stable id per finger for as long as it is down (the mouse is one more
// finger). The game follows one touch at a time: see GameLoop::handle.
using FingerId = int64_t;
constexpr FingerId kMouseFinger = -1;

enum class InputType {
    TouchBegan,
    TouchMoved,
    TouchEnded,
    // The system took the touch away (a gesture, a dialog): no release comes.
    TouchCancelled,
    BackKey,
    // The application is hidden or minimised: the loop stops and the held
    // touch is cancelled. Regained brings it back.
    FocusLost,
    FocusRegained,
};

struct InputEvent {
    InputType type = InputType::TouchBegan;
    FingerId finger = 0;  // touch events only
    PixelPoint point;     // touch events only; cancelled needs none

    static InputEvent touch(InputType type, FingerId finger, PixelPoint point) { return {type, finger, point}; }
    static InputEvent of(InputType type) { return {type, 0, {}}; }
};

}  // namespace kel
