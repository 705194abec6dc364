#pragma once
// One launch of the real game on the headless backend: start-up exactly as
// the host does it, then touches, keys, background switches and frames.
#include <memory>
#include <ostream>

#include "sim/sim.h"

namespace kel::headless {
class HeadlessPlatform;
class Trace;
}  // namespace kel::headless

namespace kelmora {
class AppDelegate;
}

namespace kelmora::sim {

class GameRun {
public:
    GameRun(const Options& options, std::ostream& traceOut);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    void frames(long long n);
    void down(float x, float y);
    void move(float x, float y);
    void up(float x, float y);
    void backKey();
    void background();
    void foreground();
    void dump();
    bool inBackground() const { return background_; }
    double now() const;
    kel::headless::Trace& trace();

private:
    struct Host;
    std::unique_ptr<kel::headless::HeadlessPlatform> platform_;
    std::unique_ptr<Host> host_;
    AppDelegate* app_ = nullptr;
    bool background_ = false;
};

}  // namespace kelmora::sim
