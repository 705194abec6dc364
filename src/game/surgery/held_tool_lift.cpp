/*
 * A pick-up moves the held sprite onto the scene, and the event that ends the hold undoes it from
 * the saved parent and z; lifted_ is non-null just between the two.
 */
#include "game/surgery/held_tool_lift.h"

#include "engine/sprite.h"

namespace kelmora {

void HeldToolLift::listenTo(ToolSession& session) {
    session.listen([this](const ToolEvent& e) {
        switch (e.kind) {
            case ToolEvent::PickedUp: lift(e.tool); break;
            case ToolEvent::PutAway:
            case ToolEvent::Applied:
            case ToolEvent::Finished: lower(); break;
            case ToolEvent::Offered:
            case ToolEvent::StepDone: break;
        }
    });
}

void HeldToolLift::lift(int tool) {
    lower();  // a second pick-up without a release: the first tool goes home
    kel::Sprite* held = heldSprite_(tool);
    if (!held || !held->parent()) return;
    lifted_ = held;
    // Parent and z are read before reparent() replaces them; lower() has no other record of them.
    home_ = held->parent();
    homeZ_ = held->localZOrder();
    held->reparent(&scene_, kHeldToolZ);
}

void HeldToolLift::lower() {
    if (!lifted_) return;
    lifted_->reparent(home_, homeZ_);
    lifted_ = nullptr;
    home_ = nullptr;
}

}  // namespace kelmora
