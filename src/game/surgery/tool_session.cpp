#include "game/surgery/tool_session.h"

namespace kelmora {

void ToolSession::offer(kel::Sprite* icon) {
    if (phase_ == ToolPhase::Done) return;
    // A tool still in the finger stays held; the icon waits for its turn.
    if (phase_ != ToolPhase::Held) phase_ = ToolPhase::Offered;
    tell({ToolEvent::Offered, 0, icon});
}

void ToolSession::pickUp(int tool) {
    selected_ = tool;
    phase_ = ToolPhase::Held;
    tell({ToolEvent::PickedUp, tool});
}

void ToolSession::apply() {
    int tool = held();
    selected_ = kNoTool;
    if (phase_ == ToolPhase::Done) return;
    phase_ = ToolPhase::Applying;
    tell({ToolEvent::Applied, tool});
}

int ToolSession::release() {
    int tool = held();
    selected_ = kNoTool;
    if (tool) {
        phase_ = ToolPhase::Offered;
        tell({ToolEvent::PutAway, tool});
    }
    return tool;
}

void ToolSession::finish() {
    selected_ = kNoTool;
    phase_ = ToolPhase::Done;
    tell({ToolEvent::Finished});
}

void ToolSession::tell(const ToolEvent& event) {
    for (auto& listener : listeners_) listener(event);
}

}  // namespace kelmora
