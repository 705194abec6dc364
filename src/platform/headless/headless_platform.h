#pragma once
// PLATFORM:      none: the runner (kelmora-sim) and the tests.
// LIMITATIONS:   draws nothing (the runner's `shot` draws through the SDL
//                renderer on its own), plays nothing; input comes only from
//                whoever drives the loop (a script, the monkey).
// CONFIGURATION: the surface size (default the design size, 768 x 1024
//                pixels; the runner's --surface W H), no safe-area insets;
//                the device's records in memory, or in a store the runner
//                gives (its --data DIR keeps them as the desktop does).
// DEPENDENCIES:  the engine, the platform interface, nlohmann-json.
//
// A virtual clock that moves only when told, one displayed frame of 1/60 s
// at a time, and a trace of everything the game asks of the host.
#include <ostream>

#include "platform/headless/trace_recorder.h"
#include "platform/platform.h"

namespace kel::headless {

class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(std::ostream& traceOut, PixelSize surface = {768, 1024});

    Trace& trace() { return recorder_.trace(); }
    // The runner's host: whether a grown-up answers the parental gate.
    void setGrownUpPresent(bool present) { recorder_.host().setGrownUpPresent(present); }
    // Game time: displayed frames so far times 1/60 s.
    double now() const { return static_cast<double>(frames_) * kFrame; }
    // Moves the clock on by one displayed frame.
    void advanceFrame() { ++frames_; }

    static constexpr double kFrame = 1.0 / 60.0;

    const char* name() const override { return "headless"; }
    PixelSize surfaceSize() const override { return surface_; }
    FrameRenderer* renderer() override { return nullptr; }
    void present() override {}
    double nowSeconds() const override { return now(); }
    bool pumpEvents(GameLoop&) override { return true; }
    void waitEvents(double) override {}
    void idle(double) override {}
    AudioBackend* audio() override { return &recorder_.audio(); }
    AssetSource* assets() override { return nullptr; }
    HostServices* hostServices() override { return &recorder_.host(); }
    // The records the game keeps; none set: in memory for the run. Set it
    // before the loop is made (not owned).
    DeviceStore* deviceStore() override { return store_; }
    void setDeviceStore(DeviceStore* store) { store_ = store; }

private:
    DeviceStore* store_ = nullptr;
    long long frames_ = 0;
    PixelSize surface_;
    TraceRecorder recorder_;
};

}  // namespace kel::headless
