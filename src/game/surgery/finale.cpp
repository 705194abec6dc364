#include "game/surgery/finale.h"

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/particles.h"
#include "game/core/game_state.h"
#include "game/core/visits.h"
#include "game/surgery/sticker_award.h"

namespace kelmora {

const FinaleLook kEyeFinale{"Finale_Eye_Before.png", "Finale_Eye_After.png", "Finale_Eye_Open.png", {405, 602}, "eye"};
const FinaleLook kFaceFinale{"Finale_Face_Before.png", "Finale_Face_After.png", nullptr, {}, "face"};
const FinaleLook kLipsFinale{"Finale_Lips_Before.png", "Finale_Lips_After.png", "Finale_Lips_Smile.png", {369, 509}, "lips"};

namespace {

// Above the settings panel (10), the tool tray (30) and the star ring (100),
// below the pointer (202): nothing of the finale hides a button.
constexpr int kCardZ = 150;
constexpr int kConfettiZ = 160;

// The card lies over the tool tray, whose tools are all used by now; the
// panel opens along the top, so the card never covers its buttons.
constexpr kel::Vec2 kCardAt{384, 215};
constexpr float kPortraitDx = 105;

// A small happy hop: up and down twice.
kel::ActionPtr bounce(float height) {
    kel::Vec2 up{0, height * designScaleY()}, down{0, -height * designScaleY()};
    return kel::sequence(kel::moveBy(0.15, up), kel::moveBy(0.15, down), kel::moveBy(0.12, up * 0.5f),
                         kel::moveBy(0.12, down * 0.5f));
}

// A sprite that pops in from nothing to its design scale.
void popIn(kel::Sprite* sprite) {
    sprite->setScale(0);
    sprite->runAction(kel::easeBackOut(kel::scaleTo(0.35, designScaleX(), designScaleY())));
}

// A small happy pulse about the design scale: grow, settle, grow a little, settle.
kel::ActionPtr pulse() {
    float sx = designScaleX(), sy = designScaleY();
    return kel::sequence(kel::scaleTo(0.15, sx * 1.08f, sy * 1.08f), kel::scaleTo(0.15, sx, sy),
                         kel::scaleTo(0.12, sx * 1.04f, sy * 1.04f), kel::scaleTo(0.12, sx, sy));
}

// Above everything the close-ups draw on their patient layer.
constexpr int kJoyZ = 50;

}  // namespace

void playFinale(kel::Node& layer, const FinaleLook& look, FinaleCast cast) {
    kel::Node* stage = &layer;
    auto startCard = [stage, look, cast] {
        auto confetti = kel::ParticleSystem::create("dress.plist");
        confetti->setName("finaleConfetti");
        confetti->setScale(designScaleX(), designScaleY());
        confetti->setPosition(384 * designScaleX(), 700 * designScaleY());
        confetti->setAutoRemoveOnFinish(true);
        stage->addChild(std::move(confetti), kConfettiZ);

        kel::Sprite* card = addDesignSprite(stage, "finaleCard", "Finale_Card.png", kCardAt, kCardZ);
        const std::string surgery = look.surgery ? look.surgery : "";
        kel::Sprite* before = addDesignSprite(stage, "finaleBefore", patientArt(look.before, surgery),
                                              {kCardAt.x - kPortraitDx, kCardAt.y}, kCardZ + 1);
        kel::Sprite* after = addDesignSprite(stage, "finaleAfter", patientArt(look.after, surgery),
                                             {kCardAt.x + kPortraitDx, kCardAt.y}, kCardZ + 1);
        popIn(card);
        popIn(before);
        popIn(after);
        after->runAction(kel::sequence(kel::delay(0.4), bounce(14)));

        if (look.joy && cast.feature) {
            kel::Sprite* joy = addDesignSprite(cast.feature, "finaleJoy", look.joy, look.joyAt, kJoyZ);
            joy->setOpacity(0);
            // What it replaces goes once it is fully over it, so nothing blinks.
            kel::Sprite* replaced = cast.replaced;
            joy->runAction(kel::sequence(kel::fadeIn(0.25), kel::call([replaced] {
                                             if (replaced) replaced->setVisible(false);
                                         }),
                                         pulse()));
        } else if (cast.replaced) {
            cast.replaced->setVisible(false);
        }
        if (cast.patient) cast.patient->runAction(bounce(10));
    };
    stage->runAction(kel::sequence(
        kel::delay(cast.panelOpensIn + FinaleTimes::card), kel::call(startCard),
        kel::delay(FinaleTimes::fanfare - FinaleTimes::card),
        kel::call([] { kel::Audio::instance().playEffect("finale_fanfare.mp3"); }),
        kel::delay(FinaleTimes::thanks - FinaleTimes::fanfare),
        kel::call([] { kel::Audio::instance().playEffect("thank_you.mp3"); })));
    if (look.surgery) awardSticker(layer, look.surgery, cast.panelOpensIn + FinaleTimes::sticker);
}

}  // namespace kelmora
