// Eye surgery, first scene: how the tissue, syringe, pencil, towel and lamp
// are played.
#include "engine/log.h"
#include "game/surgery/eye/Eye_SurgeryView.h"

namespace kelmora {
namespace {
constexpr kel::Vec2 kPutAway{12000, 12000};  // points, not scaled
kel::Vec2 design(float x, float y) { return {x * designScaleX(), y * designScaleY()}; }
}  // namespace

// --- touch began: press a resting tool or the lamp, pick an offered tool ----

bool Eye_SurgeryView::onTouchBegan(const kel::Touch& touch) {
    kel::Vec2 l = layerPoint(touch);
    // The three presses are tested one after the other, each on its own;
    // only the artwork's geometry keeps two of them from firing in one touch.
    if (syringePlaced && syringeInUse->boundingBox().containsPoint(l)) pressSyringe();
    if (pencilPlaced && pencilInUse->boundingBox().containsPoint(l)) pressPencil();
    if (lampArmed && lampSprite->boundingBox().containsPoint(l)) pressLamp();

    kel::Vec2 p = panelPoint(touch);
    // The tissue wins over the syringe where their icons overlap; the pencil
    // and towel tests stand on their own.
    if (isOffered(tissueBoxIcon, p)) {
        pickUp(tissueBoxIcon, tissueInUse, p, 1);
    } else if (isOffered(syringeIcon, p)) {
        pickUp(syringeIcon, syringeInUse, p, 2);
    }
    if (isOffered(pencilIcon, p)) {
        hintSprite->setPosition(targetMarker->position());
        pickUp(pencilIcon, pencilInUse, p, 3);
    }
    if (isOffered(towelIcon, p)) {
        hintSprite->setPosition(targetMarker->position());
        pickUp(towelIcon, towelInUse, p, 4);
    }
    return true;
}

bool Eye_SurgeryView::isOffered(kel::Sprite* icon, kel::Vec2 panelPoint) const {
    return icon->boundingBox().containsPoint(panelPoint) && icon->opacity() == 255;
}

// The icon stays on the panel at full opacity; the held sprite waits at the
// panel point, off screen, until the first move brings it under the finger.
void Eye_SurgeryView::pickUp(kel::Sprite* icon, kel::Sprite* held, kel::Vec2 panelPoint, int tool) {
    takeTool(icon, held, panelPoint, tool);
    hintSprite->setVisible(true);
}

void Eye_SurgeryView::pressSyringe() {
    kel::Audio::instance().playEffect("tap_sound.mp3");
    pauseInput(2.2f);
    hintSprite->setVisible(false);
    runInjection(syringeInUse, [this] { Tool_Effect(pencilIcon); });
    Tool_Desable(1);
    scheduleOnce(&SurgerySceneBase::partice, 1.2f);
}

void Eye_SurgeryView::pressPencil() {
    kel::Audio::instance().playEffect("tap_sound.mp3");
    // No timer: the pencil's own sequence switches input back on when it ends.
    kel::EventDispatcher::instance().lockInput(this);
    hintSprite->setVisible(false);
    scheduleOnce(&SurgerySceneBase::partice, 1.2f);
    pencilLineSprite->runAction(kel::fadeIn(1.0));
    playToolLoop(loopSoundId, "laser gun.mp3");
    pencilInUse->runAction(kel::sequence(kel::moveTo(0.5, design(480, 514)), kel::moveTo(0.5, design(520, 540)),
                                         kel::moveTo(1.0, design(1200, 540)), kel::call([this] { stop_sound(1); }),
                                         kel::call([this] { Tool_Effect(towelIcon); }),
                                         kel::call([this] { set_touch_enable(1); })));
    Tool_Desable(1);
}

void Eye_SurgeryView::pressLamp() {
    kel::Audio::instance().playEffect("tap_sound.mp3");
    pauseInput(1.2f);
    hintSprite->setVisible(false);
    scheduleOnce(&SurgerySceneBase::partice, 0.2f);
    lampSprite->stopAllActions();
    lampSprite->setTexture("Eye_surgery_Light-On.png");
    scheduleOnce(&SurgeryScene<Eye_SurgeryView>::GoTo_Zoom, 1.0f);
}

// --- touch moved: drag the held tool onto the eye ---------------------------

bool Eye_SurgeryView::dragTouchesTarget(kel::Sprite* held, kel::Vec2 heldAt, kel::Vec2 probeAt) {
    toolProbe->setPosition(probeAt);
    held->setPosition(heldAt);
    return targetMarker->boundingBox().intersectsRect(toolProbe->boundingBox());
}

void Eye_SurgeryView::onTouchesMoved(const kel::Touch& touch) {
    kel::Vec2 s = screenPoint(touch);
    if (selectedTool == 1) {
        if (dragTouchesTarget(tissueInUse, s, s)) wipe();
    } else if (selectedTool == 2) {
        if (dragTouchesTarget(syringeInUse, s + design(120, -20), s + design(270, -50))) restSyringe();
    }
    if (selectedTool == 3) {
        if (dragTouchesTarget(pencilInUse, s + design(20, 50), s + design(40, 130))) restPencil();
    }
    if (selectedTool == 4) {
        if (dragTouchesTarget(towelInUse, s + design(20, 50), s + design(20, 50))) layTowel();
    }
}

void Eye_SurgeryView::wipe() {
    pauseInput(1.2f);
    playToolLoop(loopSoundId, "towel_playing.mp3");
    hintSprite->setVisible(false);
    tissueInUse->setPosition(hintSprite->position());
    kel::Vec2 rub = design(30, 0);
    tissueInUse->runAction(kel::sequence(kel::moveBy(0.5, rub), kel::moveBy(0.5, rub * -1.0f), kel::moveBy(0.5, rub),
                                         kel::moveBy(0.5, rub * -1.0f), kel::moveBy(0.5, design(1200, 0)),
                                         kel::call([this] { stop_sound(1); }),
                                         kel::call([this] { Tool_Effect(syringeIcon); })));
    Tool_Desable(1);
    scheduleOnce(&SurgerySceneBase::partice, 2.5f);
    selectedTool = 100;
}

// The syringe rests at the eye until pressed; its icon keeps full opacity.
void Eye_SurgeryView::restSyringe() {
    pauseInput(1.2f);
    hintSprite->setPosition(design(168, 697));
    syringePlaced = true;
    syringeInUse->setPosition(design(322, 665));
    selectedTool = 100;
}

void Eye_SurgeryView::restPencil() {
    pauseInput(1.2f);
    pencilPlaced = true;
    hintSprite->setPosition(design(414, 473));
    pencilInUse->setPosition(design(440, 510));
    selectedTool = 100;
}

// The towel arms the lamp, which is then offered like a tool.
void Eye_SurgeryView::layTowel() {
    pauseInput(1.2f);
    lampArmed = true;
    faceTowelSprite->setVisible(true);
    towelInUse->setPosition(design(1200, 473));
    hintSprite->setPosition(lampSprite->position());
    Tool_Desable(1);
    Tool_Effect(lampSprite);
    selectedTool = 100;
}

// --- touch ended: put a held tool back and offer it again -------------------

void Eye_SurgeryView::onTouchesEnded(const kel::Touch& touch) {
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
    kel::Vec2 p = screenPoint(touch);
    kel::log("x= %2f  y = %2f", p.x, p.y);
}

}  // namespace kelmora
