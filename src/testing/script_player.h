#pragma once
// Plays a runner script into a game loop, one displayed frame at a time.
// It knows nothing of the clock or the renderer, so any backend can play
// the same script and produce the same trace: the runner on its virtual
// clock, the browser from its animation-frame callback.
//
//     while (player.advance() == ScriptPlayer::Step::ShowFrame)
//         loop.frame(<the clock one frame of 1/60 s later>);
#include <functional>
#include <string>
#include <vector>

#include "platform/game_loop.h"
#include "platform/headless/trace.h"
#include "testing/script.h"

namespace kelmora::sim {

// Renders the current frame to a PNG; false with the reason if it cannot.
using ShotFunction = std::function<bool(const std::string& file, std::string& error)>;

// A script's touch: finger 0 at a design point, sent in surface pixels
// through the loop's view, exactly as a backend sends a finger.
void touchAt(kel::GameLoop& loop, kel::InputType type, float x, float y);

class ScriptPlayer {
public:
    enum class Step { ShowFrame, Finished, Failed };

    // `shot` may be empty: a `shot` line then fails the script.
    ScriptPlayer(std::vector<Command> script, kel::GameLoop& loop, kel::headless::Trace& trace,
                 ShotFunction shot = {});

    // Runs every command due at the current time, then says whether the
    // caller must now show one displayed frame (and call again), or the
    // script is over.
    Step advance();
    // After Failed: the failing line and why.
    const std::string& error() const { return error_; }

private:
    bool perform(const Command& c);

    std::vector<Command> script_;
    kel::GameLoop& loop_;
    kel::headless::Trace& trace_;
    ShotFunction shot_;
    size_t next_ = 0;
    long long framesLeft_ = 0;
    std::string error_;
};

}  // namespace kelmora::sim
