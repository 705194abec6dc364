#include "game/surgery/hint_guide.h"

#include "engine/action.h"
#include "engine/sprite.h"
#include "game/core/game_state.h"

namespace kelmora {

void HintGuide::listenTo(ToolSession& session) {
    session_ = &session;
    session.listen([this](const ToolEvent& e) {
        if (e.kind == ToolEvent::Offered) offered_ = e.icon;
        restartWait();
    });
}

void HintGuide::touched() { restartWait(); }

void HintGuide::restartWait() {
    stop();
    idle_ = 0;
}

void HintGuide::update(float dt, bool inputOn) {
    // A tool waiting on the patient for its press comes first: its icon may
    // stay offered (to take it off again), but the press is the next step.
    const std::optional<kel::Vec2> press = session_ && pressAt_ ? pressAt_() : std::nullopt;
    const bool offered = session_ && session_->phase() == ToolPhase::Offered && offered_;
    if (!inputOn || (!offered && !press)) {
        // Input went off or the tool went: a hand still gliding goes too.
        stop();
        return;
    }
    if (hand_) return;
    idle_ += dt;
    if (idle_ < kIdleSeconds) return;
    if (!press) {
        kel::Vec2 from = scene_.convertToNodeSpace(offered_->convertToWorldSpace(
            {offered_->contentSize().width / 2, offered_->contentSize().height / 2}));
        play(from, placeToTreat_(offered_).value_or(from));
    } else {
        play(*press, *press);
    }
}

void HintGuide::play(kel::Vec2 from, kel::Vec2 to) {
    hand_ = addDesignSprite(&scene_, "idleHand", "Surgery_hint_hand.png", {0, 0}, kHandZ);
    // The fingertip is the point that leads.
    hand_->setAnchorPoint({0.32f, 0.95f});
    hand_->setPosition(from);
    // Played out, the hand goes and the wait starts over.
    auto done = [this] { restartWait(); };
    if (to.x == from.x && to.y == from.y) {
        // Nothing to carry: the hand taps the thing twice where it stands.
        float s = hand_->scaleX();
        auto tap = [s] { return kel::sequence(kel::scaleTo(0.3, 0.8f * s), kel::scaleTo(0.3, s)); };
        hand_->runAction(kel::sequence(kel::delay(kRestSeconds), tap(), tap(), kel::delay(kRestSeconds),
                                       kel::call(done)));
        return;
    }
    hand_->runAction(kel::sequence(kel::moveTo(kGlideSeconds, to), kel::delay(kRestSeconds),
                                   kel::moveTo(kGlideSeconds, from), kel::call(done)));
}

void HintGuide::stop() {
    if (!hand_) return;
    hand_->removeFromParent();
    hand_ = nullptr;
}

}  // namespace kelmora
