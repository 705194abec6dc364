#pragma once
// How the frame plays the kinds of step it plays itself, from the step's
// fields: a tool that rests until pressed, a tool rubbed until enough rubs
// are in, a tool that treats several spots, a thing pressed where it
// stands; and how every step ends, from its row. Each kind reads and writes
// the step's progress record and sets the sprites from it. Included by
// surgery_scene.h, whose SurgeryScene declares these members.

namespace kelmora {

// --- the end of every step ---------------------------------------------------

// What a step's every press or contact sets off first, before the scene's
// own part: input off, the pointer hidden, the tray dimmed.
template <class D>
void SurgeryScene<D>::settleStep(const StepEnd& end) {
    if (end.holdsInput)
        kel::EventDispatcher::instance().lockInput(this);
    else
        pauseInput(end.inputPause);
    if (end.hidesPointer) hintSprite->setVisible(false);
    if (end.dimsTray) Tool_Desable();
}

// The tool a step's row leads to (null: none, the surgery is over or the
// scene leads on by itself).
template <class D>
kel::Sprite* SurgeryScene<D>::nextAfter(const ToolStep<D>& step) {
    if (step.end.follows != Follows::NextRow) return nullptr;
    const auto& tools = D::table().tools;
    auto at = static_cast<size_t>(&step - tools.data()) + 1;
    return at < tools.size() ? self().*tools[at].icon : nullptr;
}

// The rest of the end, after the scene's own part: the burst and praise,
// the session told, and what follows.
template <class D>
void SurgeryScene<D>::finishStep(const ToolStep<D>& step) {
    const StepEnd& end = step.end;
    kel::Sprite* next = nextAfter(step);
    bool over = end.follows == Follows::SurgeryOver || (end.follows == Follows::NextRow && !next);
    if (end.holdsInput && !over) holdUntilLeft_ = true;
    if (over) {
        if (D::table().panelOpensAfter > 0)
            scheduleOnce(&SurgeryScene<D>::view_complete_SettingOPEN, D::table().panelOpensAfter);
        else
            view_complete_SettingOPEN();
    }
    if (end.burst.when == Burst::AtOnce) partice();
    if (end.burst.when == Burst::After) scheduleOnce(&SurgerySceneBase::partice, end.burst.seconds);
    // A tool still in the finger (a contact, a rub, a spot) is applied now;
    // a resting tool was applied when it was laid down.
    if (toolSession.phase() == ToolPhase::Held)
        toolSession.completeStep();
    else
        toolSession.stepDone();
    if (next) {
        if (end.offerWhenToolLeaves)
            offerWhenLeft_ = next;
        else
            Tool_Effect(next);
    }
    if (over) surgeryOver();
}

template <class D>
void SurgeryScene<D>::surgeryOver() {
    if (toolSession.phase() == ToolPhase::Done) return;
    toolSession.finish();
}

// --- presses -------------------------------------------------------------------

// A press on a resting tool or on what is pressed where it stands: the tap,
// the settling, the scene's part, then the rest of the row's end (at the
// last of a resting tool's presses). A press once the surgery is over (on
// the needle still leaving) is heard and settles, and does nothing more.
template <class D>
void SurgeryScene<D>::pressed(const ToolStep<D>& step) {
    kel::Audio::instance().playEffect("tap_sound.mp3");
    settleStep(step.end);
    if (toolSession.phase() == ToolPhase::Done) return;
    if (step.kind == StepKind::PressInPlace) {
        (self().*step.press.press)();
        finishStep(step);
        return;
    }
    (self().*step.rest.press)();
    int& made = pressesMade_[static_cast<size_t>(&step - D::table().tools.data())];
    if (++made >= step.rest.presses) finishStep(step);
}

// The tool lies on the patient and waits for its press.
template <class D>
void SurgeryScene<D>::rest(const ToolStep<D>& step) {
    const RestStep<D>& r = step.rest;
    pauseInput(1.2f);
    self().*r.placed = true;
    kel::Vec2 hintAt = r.pointAt ? r.pointAt->scaled() : target(step)->position();
    hintSprite->setPosition(hintAt);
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
        hintSprite->setVisible(false);
        if (!progress.looping) {
            playToolLoop(self().*r.loopSlot, r.loopSound);
            progress.looping = true;
        }
        rubbed->setOpacity(++progress.rubs * r.opacityPerRub);
        return;
    }
    settleStep(step.end);
    rubbed->setOpacity(255);
    (self().*step.icon)->setVisible(true);
    kel::Sprite* held = self().*step.held;
    held->setPosition(offStageX() * designScaleX(), held->position().y);
    if (r.onDone) (self().*r.onDone)();
    finishStep(step);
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
    kel::Rect probe = toolProbe->boundingBox();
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
    settleStep(step.end);
    kel::Sprite* held = self().*step.held;
    held->runAction(kel::moveTo(1.0, {offStageX() * designScaleX(), held->position().y * designScaleY()}));
    (self().*step.icon)->setVisible(true);
    if (s.turnsTrayPage) move_tool();
    finishStep(step);
}

}  // namespace kelmora
