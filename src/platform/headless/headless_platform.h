#pragma once
// The headless backend: a fixed 60 fps clock, audio recorded to the trace,
// and every engine notification the trace cares about wired to it.
#include <ostream>

#include "engine/director.h"
#include "platform/headless/recorded_audio.h"
#include "platform/headless/trace.h"

namespace kel::headless {

class HeadlessPlatform {
public:
    explicit HeadlessPlatform(std::ostream& traceOut);
    ~HeadlessPlatform();

    Trace& trace() { return trace_; }
    double now() const { return static_cast<double>(frames_) * kFrame; }
    // Advances the clock by one frame and, while the frame loop runs, ticks
    // the director.
    void advanceFrame();

    static constexpr double kFrame = 1.0 / 60.0;

private:
    long long frames_ = 0;
    Trace trace_;
    RecordedAudio audio_;
};

}  // namespace kel::headless
