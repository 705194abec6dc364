// Face surgery: how the five tools are played.
#include <algorithm>

#include "game/surgery/face/Face_SurgeryView.h"
#include "game/surgery/finale.h"

namespace kelmora {
namespace {
constexpr int kUntreatedOpacity = 255;
}  // namespace

// --- picking a tool up: the pointers show what is left to treat -------------

void Face_SurgeryView::showHint() { hintSprite->setVisible(true); }

void Face_SurgeryView::startLaser() {
    showHintsFor(spotStages, 0);
    playToolLoop(laserSoundId, "laser gun.mp3");
}

void Face_SurgeryView::pointAtLaseredSpots() { showHintsFor(spotStages, 1); }

void Face_SurgeryView::pointAtPimples() {
    moveHintsToPimples();
    showHintsFor(pimpleStages, 0);
}

void Face_SurgeryView::pointAtSqueezedPimples() {
    moveHintsToPimples();
    showHintsFor(pimpleStages, 1);
}

void Face_SurgeryView::showHintsFor(const std::array<int, 3>& stages, int stage) {
    for (size_t i = 0; i < 3; ++i)
        if (stages[i] == stage) spotHints[i]->setVisible(true);
}

void Face_SurgeryView::moveHintsToPimples() {
    for (size_t i = 0; i < 3; ++i) spotHints[i]->setPosition(pimples[i]->position());
}

// --- the press of the syringe resting on the cheek --------------------------

void Face_SurgeryView::pressParkedSyringe() {
    kel::Audio::instance().playEffect("tap_sound.mp3");
    pauseInput();
    hintSprite->setVisible(false);
    runInjection(syringeInUse, [this] { Tool_Effect(laserIcon); });
    leftInjurySprite->runAction(kel::scaleTo(1.5, 0));
    rightInjurySprite->runAction(kel::scaleTo(1.5, 0));
    Tool_Desable();
    scheduleOnce(&SurgerySceneBase::partice, 1.2f);
    toolSession.stepDone();
}

// --- the spot steps: each move treats at most one spot -----------------------

void Face_SurgeryView::laserSpot() {
    playSpotStep({&Face_SurgeryView::laserSpots, &Face_SurgeryView::spotStages, 1, "Face_View_Tube_Spot-for-Remove.png", false,
                  "pimple_Touch.mp3", &Face_SurgeryView::laserInUse, &Face_SurgeryView::laserIcon,
                  &Face_SurgeryView::creamIcon, false});
}

void Face_SurgeryView::creamSpot() {
    playSpotStep({&Face_SurgeryView::laserSpots, &Face_SurgeryView::spotStages, 2, "Face_View_Tube_Applie.png", true, "tube.mp3",
                  &Face_SurgeryView::creamInUse, &Face_SurgeryView::creamIcon,
                  &Face_SurgeryView::pimpleRemoverIcon, true});
}

void Face_SurgeryView::squeezePimple() {
    playSpotStep({&Face_SurgeryView::pimples, &Face_SurgeryView::pimpleStages, 1, "Face_View_Tube_Spot-for-Remove.png", false,
                  "pimple_Touch.mp3", &Face_SurgeryView::pimpleRemoverInUse, &Face_SurgeryView::pimpleRemoverIcon,
                  &Face_SurgeryView::budsIcon, false});
}

void Face_SurgeryView::dabPimple() {
    playSpotStep({&Face_SurgeryView::pimples, &Face_SurgeryView::pimpleStages, 2, nullptr, true, "pimple_Touch.mp3",
                  &Face_SurgeryView::budInUse, &Face_SurgeryView::budsIcon, nullptr, false});
}

void Face_SurgeryView::playSpotStep(const SpotStep& step) {
    treatFirstTouched(step);
    const auto& stages = this->*step.stages;
    if (!std::all_of(stages.begin(), stages.end(), [&](int stage) { return stage >= step.becomes; })) return;
    kel::Sprite* next = step.next ? this->*step.next : nullptr;
    finishStep(this->*step.held, this->*step.icon, next);
    if (step.turnsTrayPage) move_tool();
    if (!next) view_complete_SettingOPEN();                            // the surgery is over
    partice();
    toolSession.completeStep();
    if (!next) toolSession.finish();
}

bool Face_SurgeryView::treatFirstTouched(const SpotStep& step) {
    auto& targets = this->*step.targets;
    auto& stages = this->*step.stages;
    kel::Rect probe = toolProbe->boundingBox();
    for (size_t i = 0; i < 3; ++i) {
        kel::Sprite* target = targets[i];
        if (stages[i] != step.becomes - 1 || !target->boundingBox().intersectsRect(probe)) continue;
        spotHints[i]->setVisible(false);
        stages[i] = step.becomes;
        target->setOpacity(kUntreatedOpacity - step.becomes);
        if (step.artwork) target->setTexture(step.artwork);
        if (step.fadesOut) target->runAction(kel::sequence(kel::delay(0.2), kel::fadeOut(1.0)));
        kel::Audio::instance().playEffect(step.sound);
        spotBurst(target->position());
        Tool_Desable();
        return true;
    }
    return false;
}

void Face_SurgeryView::spotBurst(kel::Vec2 at) {
    auto burst = kel::ParticleSystem::create("Tool_Completion.plist");
    burst->setScale(designScaleX(), designScaleY());
    burst->setPosition(at);
    addChild(std::move(burst), 1000);
}

void Face_SurgeryView::flyOff(kel::Sprite* held) {
    held->runAction(kel::moveTo(1.0, {1200 * designScaleX(), held->position().y * designScaleY()}));
}

void Face_SurgeryView::finishStep(kel::Sprite* held, kel::Sprite* icon, kel::Sprite* next) {
    pauseInput();
    flyOff(held);
    icon->setVisible(true);
    Tool_Desable();
    if (next) Tool_Effect(next);
}

// The patient, seen whole, bounces and opens the eyes.
void Face_SurgeryView::finale() { playFinale(*this, kFaceFinale, {patientLayer, eyeCloseSprite}); }

// --- a release: every pointer hides and the laser falls silent --------------

void Face_SurgeryView::beforePutAway() {
    hintSprite->setVisible(false);
    for (auto* hint : spotHints) hint->setVisible(false);
    stop_sound();
}

}  // namespace kelmora
