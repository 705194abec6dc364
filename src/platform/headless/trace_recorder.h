#pragma once
// The runner's trace of one game: audio and host requests recorded instead
// of played, and every engine notification the trace cares about (scene
// changes, the input switch, particles, log lines) written to it. Any
// backend's main can make one (the browser's test build does), so it knows
// nothing of the clock: `clock` gives the game time stamped on each line.
#include <functional>
#include <ostream>

#include "platform/headless/recorded_audio.h"
#include "platform/headless/recorded_host.h"
#include "platform/headless/trace.h"

namespace kel::headless {

class TraceRecorder {
public:
    TraceRecorder(std::ostream& out, std::function<double()> clock);
    ~TraceRecorder();
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    Trace& trace() { return trace_; }
    // What the backend hands the loop as its audio device and host.
    AudioBackend& audio() { return audio_; }
    RecordedHost& host() { return host_; }

private:
    Trace trace_;
    RecordedAudio audio_;
    RecordedHost host_;
};

}  // namespace kel::headless
