// Eye surgery, first scene: how the tissue, syringe, pencil, towel and lamp
// are played.
#include "game/surgery/eye/Eye_SurgeryView.h"

namespace kelmora {
namespace {
kel::Vec2 design(float x, float y) { return {x * designScaleX(), y * designScaleY()}; }
}  // namespace

// --- picking a tool up: the pointer shows the way --------------------------

void Eye_SurgeryView::showHint() { hintSprite->setVisible(true); }

void Eye_SurgeryView::showHintAtTarget() {
    hintSprite->setPosition(targetMarker->position());
    hintSprite->setVisible(true);
}

// --- presses: the resting syringe and pencil, the lamp ----------------------

void Eye_SurgeryView::pressSyringe() {
    kel::Audio::instance().playEffect("tap_sound.mp3");
    pauseInput(2.2f);
    hintSprite->setVisible(false);
    runInjection(syringeInUse, [this] { Tool_Effect(pencilIcon); });
    Tool_Desable();
    scheduleOnce(&SurgerySceneBase::partice, 1.2f);
    toolSession.stepDone();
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
                                         kel::moveTo(1.0, design(1200, 540)), kel::call([this] { stop_sound(); }),
                                         kel::call([this] { Tool_Effect(towelIcon); }),
                                         kel::call([this] { set_touch_enable(); })));
    Tool_Desable();
    toolSession.stepDone();
}

void Eye_SurgeryView::pressLamp() {
    kel::Audio::instance().playEffect("tap_sound.mp3");
    pauseInput(1.2f);
    hintSprite->setVisible(false);
    scheduleOnce(&SurgerySceneBase::partice, 0.2f);
    lampSprite->stopAllActions();
    lampSprite->setTexture("Eye_surgery_Light-On.png");
    scheduleOnce(&SurgeryScene<Eye_SurgeryView>::GoTo_Zoom, 1.0f);
    toolSession.stepDone();
}

// --- contacts: the tissue wipes, the towel lies down ------------------------

void Eye_SurgeryView::wipe() {
    pauseInput(1.2f);
    playToolLoop(loopSoundId, "towel_playing.mp3");
    hintSprite->setVisible(false);
    tissueInUse->setPosition(hintSprite->position());
    kel::Vec2 rub = design(30, 0);
    tissueInUse->runAction(kel::sequence(kel::moveBy(0.5, rub), kel::moveBy(0.5, rub * -1.0f), kel::moveBy(0.5, rub),
                                         kel::moveBy(0.5, rub * -1.0f), kel::moveBy(0.5, design(1200, 0)),
                                         kel::call([this] { stop_sound(); }),
                                         kel::call([this] { Tool_Effect(syringeIcon); })));
    Tool_Desable();
    scheduleOnce(&SurgerySceneBase::partice, 2.5f);
    toolSession.completeStep();
}

// The towel arms the lamp, which is then offered like a tool.
void Eye_SurgeryView::layTowel() {
    pauseInput(1.2f);
    lampArmed = true;
    faceTowelSprite->setVisible(true);
    towelInUse->setPosition(design(1200, 473));
    hintSprite->setPosition(lampSprite->position());
    Tool_Desable();
    // The towel's step is over before the lamp is offered, so the session
    // waits on the lamp (and the idle hand can show it).
    toolSession.completeStep();
    Tool_Effect(lampSprite);
}

// --- a release: the pointer hides ------------------------------------------

void Eye_SurgeryView::beforePutAway() { hintSprite->setVisible(false); }

}  // namespace kelmora
