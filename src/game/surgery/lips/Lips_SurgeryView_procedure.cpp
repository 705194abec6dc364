// Lips surgery, first scene: how the tissue, syringe, pencil, towel and lamp
// are played.
#include "game/surgery/lips/Lips_SurgeryView.h"

namespace kelmora {
namespace {
kel::Vec2 design(float x, float y) { return {x * designScaleX(), y * designScaleY()}; }
}  // namespace

// --- picking a tool up -------------------------------------------------------

void Lips_SurgeryView::pointOut() {
    hintSprite->setVisible(true);
    Tool_Desable();
}

void Lips_SurgeryView::pointAtTarget() {
    hintSprite->setPosition(targetMarker->position());
    pointOut();
}

// --- presses: the resting syringe and pencil, the lamp ----------------------

void Lips_SurgeryView::pressSyringe() {
    kel::Audio::instance().playEffect("tap_sound.mp3");
    pauseInput(1.2f);
    hintSprite->setVisible(false);
    runInjection(syringeInUse, [this] { Tool_Effect(pencilIcon); });
    Tool_Desable();
    scheduleOnce(&SurgerySceneBase::partice, 1.2f);
    toolSession.stepDone();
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
    Tool_Desable();
    toolSession.stepDone();
}

void Lips_SurgeryView::pressLamp() {
    kel::Audio::instance().playEffect("tap_sound.mp3");
    // Input stays off: the fade into the close-up switches it back on at its end.
    kel::EventDispatcher::instance().lockInput(this);
    hintSprite->setVisible(false);
    lampSprite->stopAllActions();
    // It swings down beside the face: clear of the towel over the eyes, its
    // bracket still against the right edge where the arm hangs from.
    lampSprite->runAction(kel::moveTo(0.5, design(704, 700)));
    scheduleOnce(&Lips_SurgeryView::light_on, 1.0f);
    scheduleOnce(&SurgerySceneBase::partice, 1.0f);
    toolSession.stepDone();
}

void Lips_SurgeryView::light_on() {
    lampSprite->setTexture("Eye_surgery_Light-On.png");
    scheduleOnce(&Lips_SurgeryView::GoTo_Zoom, 1.0f);
}

// --- contacts: the tissue wipes, the towel lies down ------------------------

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
                                             stop_sound();
                                             loopSoundId = 0;
                                         })));
    Tool_Desable();
    scheduleOnce(&SurgerySceneBase::partice, 2.5f);
    toolSession.completeStep();
}

void Lips_SurgeryView::layTowel() {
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

void Lips_SurgeryView::beforePutAway() { hintSprite->setVisible(false); }

}  // namespace kelmora
