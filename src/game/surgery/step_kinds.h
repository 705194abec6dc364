#pragma once
// How the frame plays the kinds of step it plays itself, from the step's
// fields: a tool that rests until pressed, a tool rubbed until enough rubs
// are in, a tool that treats several spots. Each reads and writes the
// step's progress record and sets the sprites from it. Included by
// surgery_scene.h, whose SurgeryScene declares these members.

namespace kelmora {

// The tool lies on the patient and waits for its press.
template <class D>
void SurgeryScene<D>::rest(const ToolStep<D>& step) {
    const RestStep<D>& r = step.rest;
    pauseInput(1.2f);
    self().*r.placed = true;
    kel::Vec2 hintAt = r.pointAt ? r.pointAt->scaled() : target(step)->position();
    self().hintSprite->setPosition(hintAt);
    (self().*step.held)->setPosition(r.at.scaled());
    toolSession.apply();
}

// One rub: the pointer hides under the tool, the loop starts with the
// first rub, and the target shows the count. The contact after the
// last rub completes the step.
template <class D>
void SurgeryScene<D>::rub(const ToolStep<D>& step) {
    const RubStep<D>& r = step.rub;
    RubProgress& progress = self().*r.progress;
    kel::Sprite* rubbed = target(step);
    if (progress.rubs < r.rubsNeeded) {
        self().hintSprite->setVisible(false);
        if (!progress.looping) {
            playToolLoop(self().*r.loopSlot, r.loopSound);
            progress.looping = true;
        }
        rubbed->setOpacity(++progress.rubs * r.opacityPerRub);
        return;
    }
    pauseInput(1.2f);
    rubbed->setOpacity(255);
    (self().*step.icon)->setVisible(true);
    partice();
    kel::Sprite* held = self().*step.held;
    held->setPosition(offStageX() * designScaleX(), held->position().y);
    Tool_Desable();
    Tool_Effect(self().*r.next);
    if (r.onDone) (self().*r.onDone)();
    toolSession.completeStep();
    quietRubbing(r);
}

// The rubbing loop stops; the next rub starts it afresh.
template <class D>
void SurgeryScene<D>::quietRubbing(const RubStep<D>& r) {
    (self().*r.progress).looping = false;
    kel::Audio::instance().stopEffect(self().*r.loopSlot);
}

// The pointers over the spots the held tool still has to treat.
template <class D>
void SurgeryScene<D>::pointAtSpotsLeft(const SpotStep<D>& s) {
    const SpotSprites& spots = self().*s.spots;
    const SpotSprites& pointers = self().*s.pointers;
    const SpotProgress& progress = self().*s.progress;
    for (size_t i = 0; i < kSpotCount; ++i) {
        pointers[i]->setPosition(spots[i]->position());
        if (progress.stages[i] == s.becomes - 1) pointers[i]->setVisible(true);
    }
}

// A move treats the first spot under the probe that waits for this
// tool; once every spot is treated the step is over.
template <class D>
void SurgeryScene<D>::treatSpot(const ToolStep<D>& step) {
    const SpotStep<D>& s = step.spots;
    SpotProgress& progress = self().*s.progress;
    const SpotSprites& spots = self().*s.spots;
    kel::Rect probe = self().toolProbe->boundingBox();
    for (size_t i = 0; i < kSpotCount; ++i) {
        kel::Sprite* spot = spots[i];
        if (progress.stages[i] != s.becomes - 1 || !spot->boundingBox().intersectsRect(probe)) continue;
        (self().*s.pointers)[i]->setVisible(false);
        progress.stages[i] = s.becomes;
        spot->setOpacity(kUntreatedSpotOpacity - s.becomes);
        if (s.artwork) spot->setTexture(s.artwork);
        if (s.fadesOut) spot->runAction(kel::sequence(kel::delay(0.2), kel::fadeOut(1.0)));
        kel::Audio::instance().playEffect(s.sound);
        spotBurst(spot->position());
        Tool_Desable();
        break;
    }
    if (!progress.allReached(s.becomes)) return;
    kel::Sprite* next = s.next ? self().*s.next : nullptr;
    pauseInput();
    kel::Sprite* held = self().*step.held;
    held->runAction(kel::moveTo(1.0, {offStageX() * designScaleX(), held->position().y * designScaleY()}));
    (self().*step.icon)->setVisible(true);
    Tool_Desable();
    if (next) Tool_Effect(next);
    if (s.turnsTrayPage) move_tool();
    if (!next) view_complete_SettingOPEN();  // the surgery is over
    partice();
    toolSession.completeStep();
    if (!next) toolSession.finish();
}

}  // namespace kelmora
