// Lips surgery, close-up: how the cotton, knife, syringe and needle are played.
#include <string>

#include "engine/log.h"
#include "game/surgery/finale.h"
#include "game/surgery/lips/Lips_SurgeryView_ZOOM.h"

namespace kelmora {
namespace {
constexpr kel::Vec2 kPutAway{12000, 12000};
kel::Vec2 design(float x, float y) { return {x * designScaleX(), y * designScaleY()}; }
// The medicine counts as rubbed in once its opacity has reached this.
constexpr int kRubbedIn = 245;
constexpr int kRubStep = 5;
}  // namespace

// --- touch began: press a tool resting at the lips, or pick one up -----------

bool Lips_SurgeryView_ZOOM::onTouchBegan(const kel::Touch& touch) {
    kel::Vec2 p = layerPoint(touch);
    if (knifePlaced && knifeInUse->boundingBox().containsPoint(p)) pressKnife();
    if (syringePlaced && syringeInUse->boundingBox().containsPoint(p)) pressSyringe();
    if (needlePlaced && needleInUse->boundingBox().containsPoint(p)) sewStitch();

    kel::Vec2 q = panelPoint(touch);
    auto offered = [&](kel::Sprite* icon) { return icon->boundingBox().containsPoint(q) && icon->opacity() == 255; };
    if (offered(cottonIcon)) pickUp(cottonIcon, cottonInUse, q, 1);  // the hint stays as it is
    if (offered(knifeIcon)) {
        hintSprite->setPosition(targetMarker->position());
        hintSprite->setVisible(true);
        pickUp(knifeIcon, knifeInUse, q, 2);
    } else if (offered(syringeIcon)) {
        hintSprite->setVisible(true);
        hintSprite->setPosition(targetMarker->position());
        // From now on the target is the wound (the point scaled once more,
        // the same point while the scale is 1).
        kel::Vec2 wound = cutsSprite->position();
        targetMarker->setPosition(wound.x * designScaleX(), wound.y * designScaleY());
        hintSprite->setPosition(targetMarker->position());
        pickUp(syringeIcon, syringeInUse, q, 3);
    } else if (offered(threadIcon)) {
        hintSprite->setVisible(true);
        hintSprite->setPosition(targetMarker->position());
        targetMarker->setPosition(design(444, 435));
        pickUp(threadIcon, needleInUse, q, 4);
    }
    return true;
}

void Lips_SurgeryView_ZOOM::pickUp(kel::Sprite* icon, kel::Sprite* held, kel::Vec2 at, int tool) {
    takeTool(icon, held, at, tool);
    Tool_Desable(1);
}

void Lips_SurgeryView_ZOOM::pressKnife() {
    kel::Audio::instance().playEffect("tap_sound.mp3");
    pauseInput(1.2f);
    hintSprite->setVisible(false);
    scheduleOnce(&SurgerySceneBase::partice, 1.2f);
    // The cut: the medicine and the marking give way to the wound.
    medicineSprite->runAction(kel::fadeOut(0.5));
    pencilLineSprite->runAction(kel::fadeOut(0.5));
    cutsSprite->runAction(kel::fadeIn(0.5));
    float y = knifeInUse->position().y;
    knifeInUse->runAction(kel::sequence(kel::moveBy(0.5, design(150, 0)), kel::moveTo(1.0, {1200 * designScaleX(), y}),
                                        kel::call([this] { Tool_Effect(syringeIcon); })));
    Tool_Desable(1);
    selectedTool = 100;
}

void Lips_SurgeryView_ZOOM::pressSyringe() {
    kel::Audio::instance().playEffect("tap_sound.mp3");
    pauseInput(1.2f);
    scheduleOnce(&Lips_SurgeryView_ZOOM::Lips_change, 0.6f);
    scheduleOnce(&Lips_SurgeryView_ZOOM::Lips_change1, 1.0f);
    hintSprite->setVisible(false);
    runInjection(syringeInUse, [this] { Tool_Effect(threadIcon); });
    Tool_Desable(1);
    selectedTool = 100;
    scheduleOnce(&SurgerySceneBase::partice, 1.2f);
}

// One press on the resting needle sews the next stitch; the needle then
// moves down or up to where the next one starts.
void Lips_SurgeryView_ZOOM::sewStitch() {
    kel::Audio::instance().playEffect("tap_sound.mp3");
    hintSprite->setVisible(false);
    pauseInput(0.8f);
    if (stitchCount < 5) {
        Lips_Stitch(stitchCount);
        auto& audio = kel::Audio::instance();
        kel::Vec2 down = design(-30, -200), up = design(-30, 200);
        switch (stitchCount) {
            case 1:
            case 3:
                audio.playEffect("Girl.m4a");
                needleInUse->runAction(kel::sequence(kel::moveBy(1.0, down), kel::flipY(true)));
                break;
            case 2:
                audio.playEffect("Girl1.m4a");
                needleInUse->runAction(kel::sequence(kel::moveBy(1.0, up), kel::flipY(false)));
                break;
            default:  // the last stitch: the needle leaves and the healed wound fades away
                audio.playEffect("Girl1.m4a");
                needleInUse->runAction(
                    kel::sequence(kel::moveBy(1.0, up), kel::flipY(false), kel::moveBy(1.0, design(1200, 200))));
                cutsSprite->runAction(kel::sequence(kel::delay(0.5), kel::fadeOut(2.0)));
                scheduleOnce(&Lips_SurgeryView_ZOOM::view_complete_SettingOPEN, 1.2f);
                playFinale(*this, kLipsFinale, {.panelOpensIn = 1.2f});
                break;
        }
        ++stitchCount;
    } else {
        selectedTool = 100;
        kel::EventDispatcher::instance().lockInput(this);
    }
    Tool_Desable(1);
}

void Lips_SurgeryView_ZOOM::Lips_change(float) {
    lipsSprite->setTexture("Lips_ZoomView_Lip-2.png");
    cutsSprite->runAction(kel::moveBy(0, design(0, -5)));
}

void Lips_SurgeryView_ZOOM::Lips_change1(float) {
    lipsSprite->setTexture("Lips_ZoomView_Lip-3.png");
    cutsSprite->runAction(kel::moveBy(0, design(0, -5)));
}

void Lips_SurgeryView_ZOOM::Lips_Stitch(int n) {
    cutsSprite->setTexture("Lips_ZoomView_Lips_injury" + std::to_string(n) + ".png");
}

// --- touch moved: drag the held tool ----------------------------------------

bool Lips_SurgeryView_ZOOM::dragTo(kel::Sprite* held, kel::Vec2 heldAt, kel::Vec2 probeAt) {
    held->setPosition(heldAt);
    toolProbe->setPosition(probeAt);
    return targetMarker->boundingBox().intersectsRect(toolProbe->boundingBox());
}

void Lips_SurgeryView_ZOOM::onTouchesMoved(const kel::Touch& touch) {
    kel::Vec2 s = screenPoint(touch);
    switch (selectedTool) {
        case 1:
            cottonInUse->setPosition(s);
            toolProbe->setPosition(s);
            if (medicineSprite->boundingBox().intersectsRect(toolProbe->boundingBox())) rub();
            break;
        case 2:
            targetMarker->setPosition(design(314, 435));
            if (dragTo(knifeInUse, s + design(60, -150), s + design(120, -300))) {
                pauseInput(1.2f);
                knifePlaced = true;
                hintSprite->setPosition(design(190, 728));
                knifeInUse->setPosition(design(237, 588));
                selectedTool = 100;
            }
            break;
        case 3:
            if (dragTo(syringeInUse, s + design(120, -20), s + design(270, -50))) {
                pauseInput(1.2f);
                hintSprite->setPosition(design(105, 523));
                syringePlaced = true;
                syringeInUse->setPosition(design(245, 493));
                selectedTool = 100;
            }
            break;
        case 4:
            if (dragTo(needleInUse, s + design(-50, 0), s + design(-100, -70))) {
                pauseInput(1.2f);
                hintSprite->setPosition(targetMarker->position());
                needlePlaced = true;
                needleInUse->setPosition(design(495, 519));
                selectedTool = 100;
            }
            break;
        default:
            break;
    }
}

// Every move with the cotton on the medicine is one rub. The step completes
// on the first rub that finds the medicine already rubbed in.
void Lips_SurgeryView_ZOOM::rub() {
    if (medicineSprite->opacity() < kRubbedIn) {
        if (rubSoundReady) {
            playToolLoop(rubSoundId, "towel_playing.mp3");
            rubSoundReady = false;
        }
        hintSprite->setVisible(false);
        medicineSprite->setOpacity(medicineSprite->opacity() + kRubStep);
        return;
    }
    pauseInput(1.2f);
    medicineSprite->setOpacity(255);
    partice(1);
    cottonInUse->setPosition(1200 * designScaleX(), cottonInUse->position().y);
    Tool_Desable(1);
    Tool_Effect(knifeIcon);
    selectedTool = 100;
    stopRubbing();
}

void Lips_SurgeryView_ZOOM::stopRubbing() {
    rubSoundReady = true;
    kel::Audio::instance().stopEffect(rubSoundId);
}

// --- touch ended: put an unused tool back and offer it again -----------------

void Lips_SurgeryView_ZOOM::onTouchesEnded(const kel::Touch& touch) {
    stopRubbing();
    switch (selectedTool) {
        case 1:
            cottonInUse->setPosition(kPutAway);
            hintSprite->setVisible(true);
            Tool_Effect(cottonIcon);
            break;
        case 2:
            knifeInUse->setPosition(kPutAway);
            Tool_Effect(knifeIcon);
            break;
        case 3:
            syringeInUse->setPosition(kPutAway);
            Tool_Effect(syringeIcon);
            break;
        case 4:
            needleInUse->setPosition(kPutAway);
            Tool_Effect(threadIcon);
            break;
        default:
            break;
    }
    selectedTool = 100;
    kel::Vec2 p = touch.location();
    kel::log("x= %2f  y = %2f", p.x, p.y);
}

}  // namespace kelmora
