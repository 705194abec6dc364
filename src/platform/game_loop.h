#pragma once
// The one game loop every backend runs. The engine advances in fixed steps
// of 1/60 s taken from an accumulator of real (or virtual) time; a displayed
// frame renders once, whatever the number of steps, and only when the
// picture changed (or the surface was resized or lost): a still screen keeps
// its timers and actions stepping on time but draws nothing. A browser
// drives it one displayed frame at a time (frame(), from its animation-frame
// callback); the desktop blocks in run(), which is built on the same frame().
// The runner is the same loop on a virtual clock, so what the tests play is
// what ships.
#include <optional>

#include "engine/director.h"
#include "engine/picture_watch.h"
#include "platform/platform.h"
#include "platform/view.h"

namespace kel {

class GameLoop {
public:
    static constexpr double kStep = 1.0 / 60.0;
    // After a stall (a dragged window, a debugger, a slow device) at most
    // this many steps run before the next render, 0.1 s of game time; the
    // rest of the lost time is dropped. The game slows down for a moment
    // instead of spending ever longer catching up.
    static constexpr int kMaxStepsPerFrame = 6;
    // A frame that arrives this much early still counts as a whole step, so
    // a 60 Hz clock whose ticks are not exact multiples of 1/60 s (a virtual
    // clock in doubles, a display at 59.94 Hz) steps once per frame.
    static constexpr double kStepTolerance = 1e-6;
    // After this many displayed frames in a row with nothing new to draw the
    // blocking loop naps: it wakes for input, or after kNapSteps steps' time
    // to run them (fewer than the catch-up cap, so none is dropped).
    static constexpr int kStillFramesBeforeNap = 10;
    static constexpr int kNapSteps = 5;
    // The blocking loop wakes this long after the next step is due, so that
    // a wake-up a hair early by the clock's rounding still finds the step.
    static constexpr double kWakeAfterStep = 0.00025;

    struct FrameResult {
        int steps = 0;
        bool rendered = false;
    };

    // Joins the platform: its audio device, asset source and host services
    // are installed into the engine (and removed again by the destructor).
    GameLoop(Platform& platform, Application& app);
    ~GameLoop();
    GameLoop(const GameLoop&) = delete;
    GameLoop& operator=(const GameLoop&) = delete;

    // Start-up as every host does it: the application's launch callback,
    // which runs the first scene. The clock starts here.
    void launch();

    // One input event from the backend, acted on at once. Touches follow
    // one finger at a time: a second finger is ignored while the first is
    // down; a new touch-down of the held finger (its release was lost)
    // starts afresh. Focus lost cancels the held touch, stops the loop and
    // calls the application's background callback; regained undoes that.
    void handle(const InputEvent& event);

    // One displayed frame at `nowSeconds` on the platform's clock: the due
    // steps (at most kMaxStepsPerFrame), then one render and the present if
    // the picture changed since the last one drawn. In the background
    // nothing runs and no time is owed on return.
    FrameResult frame(double nowSeconds);

    // Blocking form for hosts that can block: pumps events and runs frames
    // until the platform asks to quit or `quitAfterSeconds` (> 0) passes.
    // After a frame with nothing to draw it waits for an event or the next
    // frame's time, and a screen that stays still naps longer (kNapSteps),
    // so it sleeps instead of spinning; the steps owed are run on waking,
    // before the events that woke it are handled.
    void run(double quitAfterSeconds = 0);

    bool inBackground() const { return background_; }
    bool touching() const { return held_.has_value(); }
    // The view on the current surface (re-laid when its size changes).
    const ViewLayout& layout() const { return layout_; }
    // Fixed steps run since launch.
    long long stepsRun() const { return steps_; }

private:
    // Runs the steps due at `now` (at most kMaxStepsPerFrame).
    int advance(double now);
    // True when the layout changed.
    bool relayout();
    void cancelHeldTouch();

    Platform& platform_;
    Application& app_;
    ViewLayout layout_;
    double last_ = 0;
    double accumulator_ = 0;
    bool started_ = false;
    bool background_ = false;
    std::optional<FingerId> held_;
    long long steps_ = 0;
    int stillFrames_ = 0;  // displayed frames in a row that drew nothing
    PictureWatch picture_;
};

}  // namespace kel
