/*
 * Shows a pulsing halo at the tip of the held tool, driven by the session's events: a pick-up
 * creates the sprite, and putting away, applying or finishing removes it. In between, follow()
 * moves it to the probe. A null glow_ means there is no halo, and both hide() and follow() then do
 * nothing.
 */
#include "game/surgery/held_tool_glow.h"

#include "engine/action.h"
#include "engine/sprite.h"
#include "game/core/game_state.h"
#include "game/surgery/held_tool_lift.h"

namespace kelmora {

void HeldToolGlow::listenTo(ToolSession& session) {
    session.listen([this](const ToolEvent& e) {
        switch (e.kind) {
            case ToolEvent::PickedUp: show(); break;
            case ToolEvent::PutAway:
            case ToolEvent::Applied:
            case ToolEvent::Finished: hide(); break;
            case ToolEvent::Offered:
            case ToolEvent::StepDone: break;
        }
    });
}

void HeldToolGlow::show() {
    // Removes a halo still showing, so two pick-ups in a row never leave one behind.
    hide();
    // Just under the lifted tool: a halo round the tip that leaves the tip itself in sight.
    glow_ = addDesignSprite(&scene_, "heldToolGlow", "Tool_glow.png", {0, 0}, kHeldToolZ - 1);
    // It is created at (0, 0), so it stays hidden until follow() has placed it.
    glow_->setVisible(false);
    glow_->runAction(kel::repeatForever(kel::sequence(kel::fadeTo(0.4, 150), kel::fadeTo(0.4, 255))));
}

void HeldToolGlow::hide() {
    if (!glow_) return;
    glow_->removeFromParent();
    glow_ = nullptr;
}

void HeldToolGlow::follow(const kel::Node& probe) {
    if (!glow_ || !probe.parent()) return;
    // The probe's position is relative to its own parent, so it goes through world space into the
    // scene's.
    glow_->setPosition(scene_.convertToNodeSpace(probe.parent()->convertToWorldSpace(probe.position())));
    glow_->setVisible(true);
}

}  // namespace kelmora
