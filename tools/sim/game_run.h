#pragma once
// One launch of the real game on the headless backend: start-up exactly as
// every host does it, through the shared loop on a virtual clock. Touches,
// keys and background switches go into the loop as a backend's would.
#include <memory>
#include <ostream>

#include "platform/game_loop.h"
#include "platform/headless/headless_platform.h"
#include "sim/sim.h"

namespace kelmora::sim {

class GameRun {
public:
    GameRun(const Options& options, std::ostream& traceOut);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Shows one displayed frame of 1/60 s on the virtual clock.
    void frame();
    void frames(long long n);
    void down(float x, float y);
    void move(float x, float y);
    void up(float x, float y);
    void backKey();
    void background();
    void foreground();
    bool inBackground() const { return loop_->inBackground(); }
    double now() const { return platform_.now(); }
    kel::headless::Trace& trace() { return platform_.trace(); }
    kel::GameLoop& loop() { return *loop_; }

private:
    std::unique_ptr<kel::DeviceStore> store_;  // declared first: it outlives the loop that uses it
    kel::headless::HeadlessPlatform platform_;
    std::unique_ptr<kel::GameLoop> loop_;
};

}  // namespace kelmora::sim
