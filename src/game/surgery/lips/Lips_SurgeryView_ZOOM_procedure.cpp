// Lips surgery, close-up: how the cotton, knife, syringe and needle are played.
#include <string>

#include "game/surgery/finale.h"
#include "game/surgery/lips/Lips_SurgeryView_ZOOM.h"

namespace kelmora {
namespace {
kel::Vec2 design(float x, float y) { return {x * designScaleX(), y * designScaleY()}; }
// Where the pointer marks the resting needle, from its centre: the first
// stitch's pointer is at the target, 51 left and 84 below the needle.
constexpr float kNeedlePointX = -51, kNeedlePointReach = 84;
}  // namespace

// --- picking a tool up: the target moves to where the tool works -----------

void Lips_SurgeryView_ZOOM::showHint() { hintSprite->setVisible(true); }

void Lips_SurgeryView_ZOOM::pointAtTarget() {
    hintSprite->setPosition(targetMarker->position());
    hintSprite->setVisible(true);
}

// From now on the target is the wound (the point scaled once more, the same
// point while the scale is 1).
void Lips_SurgeryView_ZOOM::aimAtWound() {
    hintSprite->setVisible(true);
    hintSprite->setPosition(targetMarker->position());
    kel::Vec2 wound = cutsSprite->position();
    targetMarker->setPosition(wound.x * designScaleX(), wound.y * designScaleY());
    hintSprite->setPosition(targetMarker->position());
}

void Lips_SurgeryView_ZOOM::aimAtStitches() {
    hintSprite->setVisible(true);
    hintSprite->setPosition(targetMarker->position());
    targetMarker->setPosition(design(444, 435));
}

// The knife's target, set again on every move.
void Lips_SurgeryView_ZOOM::aimAtLips() { targetMarker->setPosition(design(314, 435)); }

// --- presses: the knife, the syringe and the needle resting at the lips ------

void Lips_SurgeryView_ZOOM::pressKnife() {
    // The cut: the medicine and the marking give way to the wound.
    medicineSprite->runAction(kel::fadeOut(0.5));
    pencilLineSprite->runAction(kel::fadeOut(0.5));
    cutsSprite->runAction(kel::fadeIn(0.5));
    float y = knifeInUse->position().y;
    knifeInUse->runAction(kel::sequence(kel::moveBy(0.5, design(150, 0)), kel::moveTo(1.0, {offStageX() * designScaleX(), y}),
                                        kel::call([this] { toolHasLeft(); })));
}

void Lips_SurgeryView_ZOOM::pressSyringe() {
    scheduleOnce(&Lips_SurgeryView_ZOOM::Lips_change, 0.6f);
    scheduleOnce(&Lips_SurgeryView_ZOOM::Lips_change1, 1.0f);
    runInjection(syringeInUse, [this] { toolHasLeft(); });
}

// One press on the resting needle sews the next stitch (the step's row
// takes four); the needle then moves down or up to where the next one
// starts, and after the last it leaves.
void Lips_SurgeryView_ZOOM::sewStitch() {
    Lips_Stitch(stitchCount);
    auto& audio = kel::Audio::instance();
    kel::Vec2 down = design(-30, -200), up = design(-30, 200);
    // Once the needle is in place for the next stitch, the pointer shows
    // where to press, unless that stitch was pressed in the meantime.
    int next = stitchCount + 1;
    auto pointThere = kel::call([this, next] {
        if (stitchCount == next) pointAtNeedle();
    });
    switch (stitchCount) {
        case 1:
        case 3:
            audio.playEffect("Girl.m4a");
            needleInUse->runAction(kel::sequence(kel::moveBy(1.0, down), kel::flipY(true), std::move(pointThere)));
            break;
        case 2:
            audio.playEffect("Girl1.m4a");
            needleInUse->runAction(kel::sequence(kel::moveBy(1.0, up), kel::flipY(false), std::move(pointThere)));
            break;
        default:  // the last stitch: the needle leaves and the healed wound fades away
            audio.playEffect("Girl1.m4a");
            needleInUse->runAction(
                kel::sequence(kel::moveBy(1.0, up), kel::flipY(false), kel::moveBy(1.0, design(1200, 200))));
            cutsSprite->runAction(kel::sequence(kel::delay(0.5), kel::fadeOut(2.0)));
            break;
    }
    ++stitchCount;
}

// The resting needle's point: at its lower end, or at its upper end once it is flipped.
void Lips_SurgeryView_ZOOM::pointAtNeedle() {
    kel::Vec2 at = needleInUse->position();
    float reach = kNeedlePointReach * designScaleY();
    hintSprite->setPosition(at.x + kNeedlePointX * designScaleX(), needleInUse->isFlippedY() ? at.y + reach : at.y - reach);
    hintSprite->setVisible(true);
}

void Lips_SurgeryView_ZOOM::Lips_change() {
    lipsSprite->setTexture("Lips_ZoomView_Lip-2.png");
    cutsSprite->runAction(kel::moveBy(0, design(0, -5)));
}

void Lips_SurgeryView_ZOOM::Lips_change1() {
    lipsSprite->setTexture("Lips_ZoomView_Lip-3.png");
    cutsSprite->runAction(kel::moveBy(0, design(0, -5)));
}

void Lips_SurgeryView_ZOOM::Lips_Stitch(int n) {
    cutsSprite->setTexture("Lips_ZoomView_Lips_injury" + std::to_string(n) + ".png");
}

// The panel opens 1.2 s after the last stitch; the finale follows it.
void Lips_SurgeryView_ZOOM::finale() { playFinale(*this, kLipsFinale, {.replaced = lipsSprite, .feature = lipsLayer, .panelOpensIn = 1.2f}); }

}  // namespace kelmora
