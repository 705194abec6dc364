// Eye surgery, close-up: how the cotton, laser, cream tube, scissors and
// plate are played.
#include <string>
#include <vector>

#include "game/surgery/eye/Eye_SurgeryView_ZOOM.h"
#include "game/surgery/finale.h"

namespace kelmora {
namespace {
kel::Vec2 design(float x, float y) { return {x * designScaleX(), y * designScaleY()}; }
}  // namespace

// --- picking a tool up -------------------------------------------------------

void Eye_SurgeryView_ZOOM::showHint() { hintSprite->setVisible(true); }

// The snipping starts with the pick-up, just before the tap.
void Eye_SurgeryView_ZOOM::startSnipping() { playToolLoop(loopSoundId, "sissor.wav"); }

void Eye_SurgeryView_ZOOM::aimPlateAtLashes() {
    targetMarker->setPosition(eyeLashSprite->position());
    hintSprite->setPosition(eyeLashSprite->position());
    hintSprite->setVisible(true);
    plateIcon->setTexture("Eye_surgery_Zoom_Plate-Penal1.png");
}

// --- contacts: the sweeps, the lashes ----------------------------------------

// Once the medicine is rubbed in, the pointer waits, hidden, at the laser's
// target until the laser is picked up.
void Eye_SurgeryView_ZOOM::hintAtLaserTarget() { hintSprite->setPosition(targetMarker->position()); }

void Eye_SurgeryView_ZOOM::sweep(kel::Sprite* tool, bool scissors) {
    std::vector<kel::ActionPtr> steps;
    steps.push_back(kel::delay(0.3));
    for (kel::Vec2 by : {design(80, 0), design(80, -5), design(80, -5), design(80, 0), design(100, 50),
                         design(100, 70), design(1200, 70)}) {
        steps.push_back(kel::moveBy(0.3, by));
    }
    if (scissors) steps.erase(steps.begin() + 4);  // the fourth move, (80, 0)
    steps.push_back(kel::call([this] { toolHasLeft(); }));
    tool->runAction(kel::sequenceOf(std::move(steps)));
}

// The laser keeps humming through the sweep until the burst silences it.
void Eye_SurgeryView_ZOOM::laserEye() {
    injurySprite->runAction(kel::fadeIn(2.0));
    sweep(laserInUse, false);
    laserIcon->runAction(kel::sequence(kel::delay(2.2), kel::show()));
}

// The tube is heard the moment it meets the eye.
void Eye_SurgeryView_ZOOM::squeezeTube() { loopSoundId = kel::Audio::instance().playEffect("tube.mp3"); }

void Eye_SurgeryView_ZOOM::applyCream() {
    creamSprite->runAction(kel::fadeIn(2.0));
    creamTubeInUse->setPosition(design(98, 495));
    sweep(creamTubeInUse, false);
    // The treated eye clears: every overlay fades out once the cream is in.
    for (kel::Sprite* overlay : {medicineSprite, closeUpLineSprite, creamSprite, injurySprite})
        overlay->runAction(kel::sequence(kel::delay(2.2), kel::fadeOut(0.5)));
    creamTubeIcon->runAction(kel::sequence(kel::delay(2.2), kel::show()));
}

// The lash bits fly the moment the scissors meet the lid.
void Eye_SurgeryView_ZOOM::scatterLashBits() {
    float x0 = targetMarker->position().x * designScaleX();
    float sy = designScaleY();
    // Lash bits fly along the lid; x offsets in points, heights in design units.
    const kel::Vec2 at[5] = {{x0, 427 * sy}, {x0 + 100, 399 * sy}, {x0 + 240, 465 * sy}, {x0 + 350, 465 * sy},
                             {x0 + 500, 465 * sy}};
    for (size_t i = 0; i < lashParticles.size(); ++i) {
        auto bits = kel::ParticleSystem::create("eyebrow.plist");
        bits->setName("lashParticles[" + std::to_string(i + 1) + "]");
        bits->setScale(designScaleX(), sy);
        bits->setPosition(at[i]);
        lashParticles[i] = addChild(std::move(bits), 500);
    }
}

void Eye_SurgeryView_ZOOM::cutLashes() {
    sweep(scissorsInUse, true);
    scheduleOnce(&Eye_SurgeryView_ZOOM::eyeLash_change, 2.0f);
}

void Eye_SurgeryView_ZOOM::eyeLash_change() {
    eyeLashSprite->setTexture("Eye_surgery_Zoom_Eye-Lash-2.png");
    scissorsIcon->setVisible(true);
}

// The last step: the lashes are gone.
void Eye_SurgeryView_ZOOM::clearLashes() {
    eyeLashSprite->setTexture("Eye_surgery_Zoom_Eye-Lash-3.png");
    plateInUse->setPosition(design(12008, 430));
}

// --- the end -----------------------------------------------------------------

void Eye_SurgeryView_ZOOM::finale() { playFinale(*this, kEyeFinale, {.replaced = eyeLashSprite, .feature = patientLayer}); }

void Eye_SurgeryView_ZOOM::emptyPlate() { plateIcon->setTexture("Eye_surgery_Zoom_Plate-Penal.png"); }

}  // namespace kelmora
