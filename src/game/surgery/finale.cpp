#include "game/surgery/finale.h"

#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "game/core/patient_life.h"
#include "game/core/visits.h"
#include "game/core/game_state.h"
#include "game/core/visits.h"
#include "game/surgery/sticker_award.h"

namespace kelmora {

const FinaleLook kEyeFinale{"Finale_Eye_Before.png", "Finale_Eye_After.png", "Finale_Eye_Open.png", {405, 602}, "eye",
                            &kEyePatient};
const FinaleLook kFaceFinale{"Finale_Face_Before.png", "Finale_Face_After.png", nullptr, {}, "face"};
const FinaleLook kLipsFinale{"Finale_Lips_Before.png", "Finale_Lips_After.png", "Finale_Lips_Smile.png", {369, 509}, "lips",
                             &kLipsPatient};

namespace {

// Above the settings panel (10), the tool tray (30) and the star ring (100),
// below the pointer (202): nothing of the finale hides a button.
constexpr int kCardZ = 150;
constexpr int kConfettiZ = 160;

// The card stands just above the tool tray (whose shelf ends 334 points up
// the squeezed layer, and only comes lower on a taller screen), small, so
// the tray stays in sight and the dancing patient above it; the panel opens
// along the top, so the card never covers its buttons.
constexpr float kCardScale = 0.5f;
constexpr kel::Vec2 kCardAt{384, 377};
constexpr float kPortraitDx = 105 * kCardScale;

// The dancing patient stands a little smaller and higher than in the
// scene, so the whole figure shows above the card.
constexpr float kPatientScale = 0.85f;
constexpr kel::Vec2 kPatientLift{0, 95};

// A small happy hop: up and down twice.
kel::ActionPtr bounce(float height) {
    kel::Vec2 up{0, height * designScaleY()}, down{0, -height * designScaleY()};
    return kel::sequence(kel::moveBy(0.15, up), kel::moveBy(0.15, down), kel::moveBy(0.12, up * 0.5f),
                         kel::moveBy(0.12, down * 0.5f));
}

// A sprite that pops in from nothing to its design scale (times `k`).
void popIn(kel::Sprite* sprite, float k = 1) {
    sprite->setScale(0);
    sprite->runAction(kel::easeBackOut(kel::scaleTo(0.35, designScaleX() * k, designScaleY() * k)));
}

// Twinkling stars round the dancing patient for as long as the dance lasts:
// each grows, turns and shrinks in its own rhythm, so one is always moving.
void addSparkles(kel::Node* on, int z, float seconds) {
    const kel::Vec2 at[] = {{150, 760}, {620, 790}, {110, 520}, {660, 560}, {230, 930}, {540, 950}, {90, 680}, {690, 700}};
    int i = 0;
    for (kel::Vec2 p : at) {
        kel::Sprite* star = addDesignSprite(on, "finaleSparkle[" + std::to_string(i + 1) + "]", "Finale_Sparkle.png", p, z);
        float sx = designScaleX(), sy = designScaleY();
        double beat = 0.5 + 0.07 * i;
        star->setScale(0);
        int turns = static_cast<int>(seconds / (2 * beat));
        std::vector<kel::ActionPtr> twinkle;
        twinkle.push_back(kel::delay(0.08 * i));
        for (int k = 0; k < turns; ++k) {
            twinkle.push_back(kel::scaleTo(beat, sx, sy));
            twinkle.push_back(kel::scaleTo(beat, 0.35f * sx, 0.35f * sy));
        }
        twinkle.push_back(kel::scaleTo(0.3, 0));
        star->runAction(kel::sequenceOf(std::move(twinkle)));
        star->runAction(kel::rotateBy(seconds, (i % 2 ? 1 : -1) * 40 * seconds));
        ++i;
    }
}

// The whole patient of a close-up, happy, as the front view draws them:
// on a round sunny stage, eyes open and lashes full, rosy, smiling.
PatientLife* addWholePatient(kel::Node* on, kel::Node& lifeHost, const PatientLook& who, int z) {
    auto art = [&who](const char* name) { return patientArt(name, who.surgery); };
    kel::Sprite* stage = addDesignSprite(on, "finaleStage", "Finale_Stage.png", {384, 640}, z);
    popIn(stage);
    float sx = designScaleX(), sy = designScaleY();
    constexpr kel::Vec2 stands{384, 300};
    auto node = std::make_unique<kel::Node>();
    node->setName("finalePatient");
    node->setContentSize({768 * sx, 1024 * sy});
    node->setAnchorPoint({stands.x / 768, stands.y / 1024});
    node->setPosition(stands.x * sx, stands.y * sy);
    kel::Node* body = on->addChild(std::move(node), z + 1);
    addDesignSprite(body, "finaleEyeWhites", "Eye_surgery_CHAR_Eye-White-Part.png", {381, 621});
    addDesignSprite(body, "finaleCharacter", art(who.character), {390, 468});
    addDesignSprite(body, "finaleCap", "Eye_surgery_CHAR_Cap.png", {382, 712});
    addDesignSprite(body, "finaleCheeks", "Patient_Cheeks.png", {383, 502});
    kel::Sprite* brows = addDesignSprite(body, "finaleBrows", "Patient_Brows_Delighted.png", {382, 688});
    kel::Sprite* eyes = addDesignSprite(body, "finaleEyes", art("Patient_Peek_Eyes.png"), {383, 618});
    std::vector<kel::Node*> irises;
    for (float x : {64.0f, 276.0f}) {
        auto iris = kel::Sprite::create("Patient_Peek_Iris.png");
        iris->setName("finaleIris");
        iris->setPosition(x, 66);
        irises.push_back(eyes->addChild(std::move(iris)));
    }
    kel::Sprite* mouth = addDesignSprite(body, "finaleMouth", "Patient_Mouth_Delighted.png", {386, 454});
    // Treated, the lids blink as calm closed eyes do.
    kel::Sprite* lids = addDesignSprite(body, "finaleBlink", art("Eye_surgery_CHAR_Eye-Close.png"), {383, 618});
    LifeParts parts;
    parts.body = body;
    parts.blink = lids;
    parts.pupils = std::move(irises);
    parts.brows = brows;
    parts.mouth = mouth;
    parts.cheeks = addDesignSprite(body, "finaleRosy", "Patient_Cheeks.png", {383, 502});
    parts.face = &kFrontFace;
    parts.surgery = who.surgery;
    PatientLife* life = PatientLife::attach(lifeHost, std::move(parts));
    // Rises in from below the tray into the upper screen.
    life->pose(0.5f, {0, -420 * sy}, 0.001f);
    return life;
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
        popIn(card, kCardScale);
        popIn(before, kCardScale);
        popIn(after, kCardScale);
        after->runAction(kel::sequence(kel::delay(0.4), bounce(14 * kCardScale)));

        // The whole patient dances: the scene's own where it shows them
        // whole, else brought in over the close-up's feature.
        PatientLife* life = cast.life;
        kel::Node* dancesOn = cast.feature ? cast.feature : cast.patient;
        if (!life && look.patient && dancesOn) life = addWholePatient(dancesOn, *stage, *look.patient, kJoyZ + 1);
        if (life) {
            life->pose(kPatientScale, kPatientLift * designScaleY(), 0.6f);
            life->celebrate(FinaleTimes::dance);
        }
        if (dancesOn) addSparkles(dancesOn, kJoyZ + 10, FinaleTimes::dance);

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
        if (cast.patient && !cast.life) cast.patient->runAction(bounce(10));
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
