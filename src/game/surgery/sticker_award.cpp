/*
 * Waits out a delay with an action on the layer, then builds a book button and a sticker there and
 * runs the sticker's motion into the button. Both sprites are children of the same layer, so the
 * flight is the plain difference of their positions. The surgery name and the patient are captured
 * by value and carried through to the landing, where the book is credited with the same patient
 * whose artwork was shown. The button takes taps through a listener of its own.
 */
#include "game/surgery/sticker_award.h"

#include <string>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "game/core/game_state.h"
#include "game/core/screen_edges.h"
#include "game/core/visits.h"

namespace kelmora {
namespace {

// Over the finale's card (150) and confetti (160), under the pointer (202).
constexpr int kStickerZ = 170;
constexpr kel::Vec2 kPopAt{384, 560};
constexpr float kPopScale = 1.6f;
// Under the settings button, which the panel keeps at the top left.
constexpr kel::Vec2 kBookAt{75, 800};
constexpr float kArrivedScale = 0.35f;

// Scales a point by hand for the particle system, which addDesignSprite does not place, so the
// sparkle shares the sticker's spot.
kel::Vec2 design(kel::Vec2 p) { return {p.x * designScaleX(), p.y * designScaleY()}; }

}  // namespace

void awardSticker(kel::Node& layer, const char* surgery, float after) {
    kel::Node* stage = &layer;
    // Copied because the award runs later, when the caller's text may be gone; a null surgery
    // becomes an empty name.
    const std::string name = surgery ? surgery : "";
    auto start = [stage, name] {
        const int patient = patientVisits().current(name);
        const float lift = static_cast<float>(gameState().i5_height) + topEdgeLift(stage->scaleY());

        kel::Sprite* book = addDesignSprite(stage, "stickerBookButton", "Sticker_Book_Button.png",
                                            {kBookAt.x, kBookAt.y}, kStickerZ - 1);
        // The lift must come before the target is read below, or the sticker would fly to the
        // unlifted place.
        book->setPosition(book->position().x, book->position().y + lift);
        book->setOpacity(0);
        book->runAction(kel::fadeIn(0.3));
        kel::TouchListener listener;
        listener.began = [book, name](const kel::Touch& t) {
            kel::Node* parent = book->parent();
            // At opacity 0 the button is still unseen, so the touch is left unclaimed.
            if (!parent || book->opacity() == 0) return false;
            kel::Vec2 p = parent->convertToNodeSpace(kel::Director::instance().convertToGL(t.locationInView()));
            if (!book->boundingBox().containsPoint(p)) return false;
            kel::Audio::instance().playEffect("Tap.mp3");
            openStickerBook(Screen::SurgerySelection, name);
            return true;
        };
        kel::EventDispatcher::instance().addTouchListener(book, std::move(listener));

        kel::Sprite* sticker = addDesignSprite(stage, "finaleSticker", stickerArtwork(name, patient), kPopAt, kStickerZ);
        // Zero also wipes out the design scale, so the scaleTo targets below multiply it in again.
        sticker->setScale(0);
        kel::Audio::instance().playEffect("sticker_pop.mp3");
        auto sparkle = kel::ParticleSystem::create("Tool_Completion.plist");
        sparkle->setScale(designScaleX(), designScaleY());
        sparkle->setPosition(design(kPopAt));
        sparkle->setAutoRemoveOnFinish(true);
        stage->addChild(std::move(sparkle), kStickerZ + 1);

        const kel::Vec2 target = book->position();
        const kel::Vec2 from = sticker->position();
        // The flight and the shrinking run side by side (two actions at once).
        sticker->runAction(kel::sequence(kel::delay(StickerAwardTimes::pop + StickerAwardTimes::hold),
                                         kel::easeBackInOut(kel::moveBy(StickerAwardTimes::fly, target - from))));
        // The call comes 0.4 + 0.9 + 0.7 = 2.0 s into the award, just as the delayed flight (1.3 +
        // 0.7) ends; the two sequences must keep equal totals.
        sticker->runAction(kel::sequence(
            kel::easeBackOut(kel::scaleTo(StickerAwardTimes::pop, kPopScale * designScaleX(), kPopScale * designScaleY())),
            kel::delay(StickerAwardTimes::hold),
            kel::scaleTo(StickerAwardTimes::fly, kArrivedScale * designScaleX(), kArrivedScale * designScaleY()),
            kel::call([sticker, book, name, patient] {
                sticker->setVisible(false);
                stickerBook().earn(name, patient);
                kel::Audio::instance().playEffect("Tap sound.mp3");
                const float sx = designScaleX(), sy = designScaleY();
                book->runAction(kel::sequence(kel::scaleTo(0.12, sx * 1.25f, sy * 1.25f), kel::scaleTo(0.18, sx, sy)));
            })));
    };
    stage->runAction(kel::sequence(kel::delay(after), kel::call(start)));
}

}  // namespace kelmora
