/*
 * Moves a surgery's tool through its phases and tells the listeners. Fields change before tell()
 * runs, so a listener reading the session back sees the new state. No method here leaves Done.
 */
#include "game/surgery/tool_session.h"

#include <algorithm>

namespace kelmora {

void ToolSession::offer(kel::Sprite* icon) {
    // A null icon is not recorded, yet the phase still moves and listeners still hear the offer.
    if (icon && !isOffered(icon)) offered_.push_back(icon);
    // A tool still in the finger stays held; a finished surgery stays finished.
    if (phase_ != ToolPhase::Held && phase_ != ToolPhase::Done) phase_ = ToolPhase::Offered;
    tell({ToolEvent::Offered, 0, icon});
}

void ToolSession::withdraw(const kel::Sprite* icon) { std::erase(offered_, icon); }

bool ToolSession::isOffered(const kel::Sprite* icon) const {
    return std::find(offered_.begin(), offered_.end(), icon) != offered_.end();
}

bool ToolSession::pickUp(int tool) {
    if (phase_ == ToolPhase::Done) return false;
    selected_ = tool;
    lastHeld_ = tool;
    phase_ = ToolPhase::Held;
    tell({ToolEvent::PickedUp, tool});
    return true;
}

void ToolSession::apply() {
    // Read before the phase changes, since held() gives 0 outside Held.
    int tool = held();
    selected_ = kNoTool;
    if (phase_ == ToolPhase::Done) return;
    phase_ = ToolPhase::Applying;
    tell({ToolEvent::Applied, tool});
}

// Uses lastHeld_ because apply() has already set selected_ to kNoTool.
void ToolSession::stepDone() { tell({ToolEvent::StepDone, lastHeld_}); }

int ToolSession::release() {
    int tool = held();
    selected_ = kNoTool;
    // After apply() this is 0, so a lifted finger leaves Applying as it is.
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
