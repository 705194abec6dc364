// Lips surgery, first scene: how the tissue, syringe, pencil, towel and lamp
// are played.
#include "engine/log.h"
#include "game/surgery/lips/Lips_SurgeryView.h"

namespace kelmora {
namespace {
constexpr kel::Vec2 kPutAway{12000, 12000};
kel::Vec2 design(float x, float y) { return {x * designScaleX(), y * designScaleY()}; }
}  // namespace

// --- touch began: press a tool resting on the patient, or pick one up --------

bool Lips_SurgeryView::onTouchBegan(const kel::Touch& touch) {
    kel::Vec2 p = layerPoint(touch);
    // Each press dims every icon, so no pick-up below succeeds in the same touch.
    if (syringePlaced && syringeInUse->boundingBox().containsPoint(p)) pressSyringe();
    if (pencilPlaced && pencilInUse->boundingBox().containsPoint(p)) pressPencil();
    if (lampArmed && lampSprite->boundingBox().containsPoint(p)) pressLamp();

    kel::Vec2 q = panelPoint(touch);
    auto offered = [&](kel::Sprite* icon) { return icon->boundingBox().containsPoint(q) && icon->opacity() == 255; };
    if (offered(tissueBoxIcon)) {
        hintSprite->setVisible(true);
        pickUp(tissueBoxIcon, tissueInUse, q, 1);
    } else if (offered(syringeIcon)) {
        hintSprite->setVisible(true);
        pickUp(syringeIcon, syringeInUse, q, 2);
    }
    if (offered(pencilIcon)) {
        hintSprite->setPosition(targetMarker->position());
        hintSprite->setVisible(true);
        pickUp(pencilIcon, pencilInUse, q, 3);
    }
    if (offered(towelIcon)) {
        hintSprite->setPosition(targetMarker->position());
        hintSprite->setVisible(true);
        pickUp(towelIcon, towelInUse, q, 4);
    }
    return true;
}

void Lips_SurgeryView::pickUp(kel::Sprite* icon, kel::Sprite* held, kel::Vec2 at, int tool) {
    takeTool(icon, held, at, tool);
    Tool_Desable(1);
}

void Lips_SurgeryView::pressSyringe() {
    kel::Audio::instance().playEffect("tap_sound.mp3");
    pauseInput(1.2f);
    hintSprite->setVisible(false);
    runInjection(syringeInUse, [this] { Tool_Effect(pencilIcon); });
    Tool_Desable(1);
    scheduleOnce(&SurgerySceneBase::partice, 1.2f);
}

void Lips_SurgeryView::pressPencil() {
    kel::Audio::instance().playEffect("tap_sound.mp3");
    pauseInput(1.2f);
    hintSprite->setVisible(false);
    scheduleOnce(&SurgerySceneBase::partice, 1.2f);
    pencilLineSprite->runAction(kel::fadeIn(1.0));
    // The pencil strokes along the lips twice, then leaves.
    float dx = 30 * designScaleX();
    pencilInUse->runAction(kel::sequence(kel::moveBy(0.5, {dx, 0}), kel::moveBy(0.5, {-dx, 0}),
                                         kel::moveBy(0.5, {dx, 0}), kel::moveTo(1.0, design(1200, 540)),
                                         kel::call([this] { Tool_Effect(towelIcon); })));
    Tool_Desable(1);
}

void Lips_SurgeryView::pressLamp() {
    kel::Audio::instance().playEffect("tap_sound.mp3");
    // Input stays off: the fade into the close-up switches it back on at its end.
    kel::EventDispatcher::instance().lockInput(this);
    hintSprite->setVisible(false);
    lampSprite->stopAllActions();
    lampSprite->runAction(kel::moveTo(0.5, design(593, 639)));
    scheduleOnce(&Lips_SurgeryView::light_on, 1.0f);
    scheduleOnce(&SurgerySceneBase::partice, 1.0f);
}

void Lips_SurgeryView::light_on(float) {
    lampSprite->setTexture("Eye_surgery_Light-On.png");
    scheduleOnce(&Lips_SurgeryView::GoTo_Zoom, 1.0f);
}

// --- touch moved: drag the held tool onto the lips --------------------------

bool Lips_SurgeryView::dragTo(kel::Sprite* held, kel::Vec2 heldAt, kel::Vec2 probeAt) {
    held->setPosition(heldAt);
    toolProbe->setPosition(probeAt);
    return targetMarker->boundingBox().intersectsRect(toolProbe->boundingBox());
}

void Lips_SurgeryView::onTouchesMoved(const kel::Touch& touch) {
    kel::Vec2 s = screenPoint(touch);
    switch (selectedTool) {
        case 1:
            if (dragTo(tissueInUse, s, s)) wipe();
            break;
        case 2:
            if (dragTo(syringeInUse, s + design(120, -20), s + design(270, -50))) {
                pauseInput(1.2f);
                hintSprite->setPosition(design(105, 523));
                syringePlaced = true;
                syringeInUse->setPosition(design(245, 493));
                selectedTool = 100;
            }
            break;
        case 3:
            if (dragTo(pencilInUse, s + design(20, -80), s + design(30, -160))) {
                pauseInput(1.2f);
                pencilPlaced = true;
                hintSprite->setPosition(design(338, 607));
                pencilInUse->setPosition(design(357, 530));
                selectedTool = 100;
            }
            break;
        case 4:
            if (dragTo(towelInUse, s + design(20, 50), s + design(20, 50))) layTowel();
            break;
        default:
            break;
    }
}

void Lips_SurgeryView::wipe() {
    pauseInput(1.2f);
    hintSprite->setVisible(false);
    tissueInUse->setPosition(hintSprite->position());
    playToolLoop(loopSoundId, "towel_playing.mp3");
    // Four strokes over the lips, then off to the right; the wiping sound ends with them.
    float dx = 30 * designScaleX();
    tissueInUse->runAction(kel::sequence(kel::moveBy(0.5, {dx, 0}), kel::moveBy(0.5, {-dx, 0}),
                                         kel::moveBy(0.5, {dx, 0}), kel::moveBy(0.5, {-dx, 0}),
                                         kel::moveBy(0.5, {1200 * designScaleX(), 0}),
                                         kel::call([this] { Tool_Effect(syringeIcon); }),
                                         kel::call([this] {
                                             stop_sound(1);
                                             loopSoundId = 0;
                                         })));
    Tool_Desable(1);
    scheduleOnce(&SurgerySceneBase::partice, 2.5f);
    selectedTool = 100;
}

void Lips_SurgeryView::layTowel() {
    pauseInput(1.2f);
    lampArmed = true;
    faceTowelSprite->setVisible(true);
    towelInUse->setPosition(design(1200, 473));
    hintSprite->setPosition(lampSprite->position());
    Tool_Desable(1);
    Tool_Effect(lampSprite);
    selectedTool = 100;
}

// --- touch ended: put an unused tool back and offer it again -----------------

void Lips_SurgeryView::onTouchesEnded(const kel::Touch& touch) {
    hintSprite->setVisible(false);
    struct Held {
        kel::Sprite* tool;
        kel::Sprite* icon;
    };
    const Held held[] = {{tissueInUse, tissueBoxIcon}, {syringeInUse, syringeIcon}, {pencilInUse, pencilIcon},
                         {towelInUse, towelIcon}};
    if (selectedTool >= 1 && selectedTool <= 4) {
        const Held& h = held[selectedTool - 1];
        h.tool->setPosition(kPutAway);
        Tool_Effect(h.icon);
    }
    selectedTool = 100;
    kel::Vec2 p = touch.location();
    kel::log("x= %2f  y = %2f", p.x, p.y);
}

}  // namespace kelmora
