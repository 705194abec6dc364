/*
 * Session events and touches reset an idle clock, update() runs it while a tool is on offer, and
 * at the limit play() starts one hand animation whose last action calls stop(). Without listenTo()
 * there is no session, and the hand never plays.
 */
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
    played_ = false;
}

void HintGuide::update(float dt, bool inputOn) {
    bool waiting = session_ && session_->phase() == ToolPhase::Offered && offered_ && inputOn;
    if (!waiting) {
        // Input went off or the tool went: a hand still gliding goes too.
        stop();
        // idle_ and played_ are kept: after 3 s of waiting, a pause in input leaves 1 s to go, and
        // a hand cut short does not play again until restartWait().
        return;
    }
    if (played_) return;
    idle_ += dt;
    if (idle_ >= kIdleSeconds) play();
}

void HintGuide::play() {
    played_ = true;
    kel::Vec2 from = scene_.convertToNodeSpace(offered_->convertToWorldSpace(
        {offered_->contentSize().width / 2, offered_->contentSize().height / 2}));
    // With no place given, to equals from exactly, which selects the tapping branch below.
    kel::Vec2 to = placeToTreat_(offered_).value_or(from);
    hand_ = addDesignSprite(&scene_, "idleHand", "Surgery_hint_hand.png", {0, 0}, kHandZ);
    // The fingertip is the point that leads.
    hand_->setAnchorPoint({0.32f, 0.95f});
    hand_->setPosition(from);
    if (to.x == from.x && to.y == from.y) {
        // Nothing to carry: the hand taps the thing twice where it stands.
        float s = hand_->scaleX();
        // Scales are absolute, so each tap shrinks to 0.8 of the sprite's starting scale and
        // returns to it.
        auto tap = [s] { return kel::sequence(kel::scaleTo(0.3, 0.8f * s), kel::scaleTo(0.3, s)); };
        hand_->runAction(kel::sequence(kel::delay(kRestSeconds), tap(), tap(), kel::delay(kRestSeconds),
                                       kel::call([this] { stop(); })));
        return;
    }
    hand_->runAction(kel::sequence(kel::moveTo(kGlideSeconds, to), kel::delay(kRestSeconds),
                                   kel::moveTo(kGlideSeconds, from), kel::call([this] { stop(); })));
}

void HintGuide::stop() {
    if (!hand_) return;
    hand_->removeFromParent();
    hand_ = nullptr;
}

}  // namespace kelmora
