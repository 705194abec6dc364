/*
 * Feeds parsed commands to a game loop, pausing wherever the script lets frames pass. Input, dump
 * and shot commands take no frames, so one advance call runs a whole stretch of them; wait and
 * frames set framesLeft_, which is then counted down one frame per call.
 */
#include "testing/script_player.h"

#include "engine/director.h"
#include "testing/dump.h"

namespace kelmora::sim {

ScriptPlayer::ScriptPlayer(std::vector<Command> script, kel::GameLoop& loop, kel::headless::Trace& trace,
                           ShotFunction shot)
    : script_(std::move(script)), loop_(loop), trace_(trace), shot_(std::move(shot)) {}

ScriptPlayer::Step ScriptPlayer::advance() {
    // With "frames 2" then "down", the first two calls return ShowFrame and the third sends the
    // touch. A wait of zero frames goes straight on to the next command.
    while (framesLeft_ == 0) {
        // Keeps a failure final: next_ has already passed the failing command, so another call
        // would otherwise run the rest.
        if (!error_.empty()) return Step::Failed;
        if (next_ == script_.size()) return Step::Finished;
        if (!perform(script_[next_++])) return Step::Failed;
    }
    --framesLeft_;
    return Step::ShowFrame;
}

void touchAt(kel::GameLoop& loop, kel::InputType type, float x, float y) {
    loop.handle(kel::InputEvent::touch(type, 0, loop.layout().toSurface({x, y})));
}

bool ScriptPlayer::perform(const Command& c) {
    switch (c.op) {
        case Op::Wait:
        case Op::Frames: framesLeft_ = c.frames; return true;
        case Op::Down: touchAt(loop_, kel::InputType::TouchBegan, c.x, c.y); return true;
        case Op::Move: touchAt(loop_, kel::InputType::TouchMoved, c.x, c.y); return true;
        case Op::Up: touchAt(loop_, kel::InputType::TouchEnded, c.x, c.y); return true;
        case Op::KeyBack: loop_.handle(kel::InputEvent::of(kel::InputType::BackKey)); return true;
        case Op::Background: loop_.handle(kel::InputEvent::of(kel::InputType::FocusLost)); return true;
        case Op::Foreground: loop_.handle(kel::InputEvent::of(kel::InputType::FocusRegained)); return true;
        case Op::Dump:
            // With no running scene nothing is written and the script goes on.
            if (auto* scene = kel::Director::instance().runningScene()) trace_.write("dump", dumpScene(*scene));
            return true;
        case Op::Shot: {
            std::string why = "this build has no renderer";
            // An empty shot_ is never called, so the reason set above stands.
            if (shot_ && shot_(c.file, why)) return true;
            error_ = "script line " + std::to_string(c.line) + ": shot failed: " + why;
            return false;
        }
    }
    return true;
}

}  // namespace kelmora::sim
