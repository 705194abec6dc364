// Eye surgery, close-up: how the cotton, laser, cream tube, scissors and
// plate are played.
#include <string>
#include <vector>

#include "engine/log.h"
#include "game/surgery/finale.h"
#include "game/surgery/eye/Eye_SurgeryView_ZOOM.h"

namespace kelmora {
namespace {
constexpr kel::Vec2 kPutAway{12000, 12000};  // points, not scaled
// The medicine is rubbed in 5 opacity steps a move; at this level the next
// move in contact finishes the step.
constexpr int kRubbedIn = 245;
kel::Vec2 design(float x, float y) { return {x * designScaleX(), y * designScaleY()}; }
}  // namespace

// --- touch began: pick up the offered tool ----------------------------------

bool Eye_SurgeryView_ZOOM::isOffered(kel::Sprite* icon, kel::Vec2 panelPoint) const {
    return icon->boundingBox().containsPoint(panelPoint) && icon->opacity() == 255;
}

bool Eye_SurgeryView_ZOOM::onTouchBegan(const kel::Touch& touch) {
    kel::Vec2 p = panelPoint(touch);
    // Held sprites wait at the panel point, off screen, until the first move.
    if (isOffered(cottonIcon, p)) {
        takeTool(cottonIcon, cottonInUse, p, 1);
        cottonIcon->setVisible(false);
    } else if (isOffered(laserIcon, p)) {
        takeTool(laserIcon, laserInUse, p + kel::Vec2{130, -270}, 2);
        hintSprite->setVisible(true);
        laserIcon->setVisible(false);
        // The laser hums for as long as it is held.
        playToolLoop(loopSoundId, "laser gun.mp3");
    } else if (isOffered(creamTubeIcon, p)) {
        takeTool(creamTubeIcon, creamTubeInUse, p, 3);
        hintSprite->setVisible(true);
        creamTubeIcon->setVisible(false);
    } else if (isOffered(scissorsIcon, p)) {
        // The snipping starts with the pick-up, just before the tap.
        playToolLoop(loopSoundId, "sissor.wav");
        takeTool(scissorsIcon, scissorsInUse, p, 4);
        hintSprite->setVisible(true);
        scissorsIcon->setVisible(false);
    } else if (isOffered(plateIcon, p)) {
        takeTool(plateIcon, plateInUse, p, 5);
        // The plate clears the eyelashes: the target moves to them.
        targetMarker->setPosition(eyeLashSprite->position());
        hintSprite->setPosition(eyeLashSprite->position());
        hintSprite->setVisible(true);
        plateIcon->setTexture("Eye_surgery_Zoom_Plate-Penal1.png");
    }
    return true;
}

// --- touch moved: drag the held tool and apply it ---------------------------

bool Eye_SurgeryView_ZOOM::probeTouches(kel::Sprite* target, kel::Sprite* held, kel::Vec2 heldAt,
                                        kel::Vec2 probeAt) {
    toolProbe->setPosition(probeAt);
    held->setPosition(heldAt);
    return target->boundingBox().intersectsRect(toolProbe->boundingBox());
}

void Eye_SurgeryView_ZOOM::onTouchesMoved(const kel::Touch& touch) {
    kel::Vec2 s = screenPoint(touch);
    if (selectedTool == 1) {
        if (!probeTouches(medicineSprite, cottonInUse, s, s)) {
            // Off the eye: silence, and the next contact starts the sound afresh.
            rubSoundReady = true;
            stop_sound(1);
        } else if (medicineSprite->opacity() < kRubbedIn) {
            rub();
        } else {
            finishRubbing();
        }
    } else if (selectedTool == 2) {
        // The laser and scissors offsets are points, the others design units.
        if (probeTouches(targetMarker, laserInUse, s + kel::Vec2{130, -270}, s + kel::Vec2{-130, 150})) laserEye();
    } else if (selectedTool == 3) {
        if (probeTouches(targetMarker, creamTubeInUse, s + design(20, 50), s + design(60, 130))) applyCream();
    } else if (selectedTool == 4) {
        if (probeTouches(targetMarker, scissorsInUse, s + kel::Vec2{-100, 0}, s + kel::Vec2{-200, 0})) cutLashes();
    } else if (selectedTool == 5) {
        if (probeTouches(targetMarker, plateInUse, s + design(20, 0), s)) clearLashes();
    }
}

void Eye_SurgeryView_ZOOM::rub() {
    if (rubSoundReady) {
        playToolLoop(loopSoundId, "towel_playing.mp3");
        rubSoundReady = false;
    }
    medicineSprite->setOpacity(medicineSprite->opacity() + 5);
}

void Eye_SurgeryView_ZOOM::finishRubbing() {
    pauseInput(1.2f);
    medicineSprite->setOpacity(255);
    cottonIcon->setVisible(true);
    partice(1);
    cottonInUse->setPosition(1200 * designScaleX(), cottonInUse->position().y);
    Tool_Desable(1);
    Tool_Effect(laserIcon);
    selectedTool = 100;
    rubSoundReady = true;
    stop_sound(1);
}

void Eye_SurgeryView_ZOOM::sweep(kel::Sprite* tool, kel::Sprite* next, bool scissors) {
    std::vector<kel::ActionPtr> steps;
    steps.push_back(kel::delay(0.3));
    for (kel::Vec2 by : {design(80, 0), design(80, -5), design(80, -5), design(80, 0), design(100, 50),
                         design(100, 70), design(1200, 70)}) {
        steps.push_back(kel::moveBy(0.3, by));
    }
    if (scissors) steps.erase(steps.begin() + 4);  // the fourth move, (80, 0)
    steps.push_back(kel::call([this, next] { Tool_Effect(next); }));
    tool->runAction(kel::sequenceOf(std::move(steps)));
}

void Eye_SurgeryView_ZOOM::laserEye() {
    pauseInput(1.2f);
    hintSprite->setVisible(false);
    injurySprite->runAction(kel::fadeIn(2.0));
    sweep(laserInUse, creamTubeIcon, false);
    laserIcon->runAction(kel::sequence(kel::delay(2.2), kel::show()));
    // The laser keeps humming through the sweep until the burst silences it.
    scheduleOnce(&SurgerySceneBase::partice, 2.0f);
    Tool_Desable(1);
    selectedTool = 100;
}

void Eye_SurgeryView_ZOOM::applyCream() {
    loopSoundId = kel::Audio::instance().playEffect("tube.mp3");
    pauseInput(1.2f);
    hintSprite->setVisible(false);
    creamSprite->runAction(kel::fadeIn(2.0));
    creamTubeInUse->setPosition(design(98, 430));
    sweep(creamTubeInUse, scissorsIcon, false);
    // The treated eye clears: every overlay fades out once the cream is in.
    for (kel::Sprite* overlay : {medicineSprite, closeUpLineSprite, creamSprite, injurySprite})
        overlay->runAction(kel::sequence(kel::delay(2.2), kel::fadeOut(0.5)));
    creamTubeIcon->runAction(kel::sequence(kel::delay(2.2), kel::show()));
    scheduleOnce(&SurgerySceneBase::partice, 2.0f);
    Tool_Desable(1);
    selectedTool = 100;
}

void Eye_SurgeryView_ZOOM::cutLashes() {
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
    pauseInput(1.2f);
    hintSprite->setVisible(false);
    sweep(scissorsInUse, plateIcon, true);
    scheduleOnce(&Eye_SurgeryView_ZOOM::eyeLash_change, 2.0f);
    scheduleOnce(&SurgerySceneBase::partice, 2.0f);
    Tool_Desable(1);
    selectedTool = 100;
}

void Eye_SurgeryView_ZOOM::eyeLash_change(float) {
    eyeLashSprite->setTexture("Eye_surgery_Zoom_Eye-Lash-2.png");
    scissorsIcon->setVisible(true);
}

// The last step: the lashes are gone and the settings panel opens.
void Eye_SurgeryView_ZOOM::clearLashes() {
    pauseInput(1.2f);
    hintSprite->setVisible(false);
    eyeLashSprite->setTexture("Eye_surgery_Zoom_Eye-Lash-3.png");
    plateInUse->setPosition(design(12008, 430));
    scheduleOnce(&SurgerySceneBase::partice, 0.0f);  // on the next frame
    selectedTool = 100;
    Tool_Desable(1);
    view_complete_SettingOPEN(1);
    playFinale(*this, kEyeFinale);
}

// --- touch ended: put a held tool back and offer it again -------------------

void Eye_SurgeryView_ZOOM::onTouchesEnded(const kel::Touch& touch) {
    rubSoundReady = true;
    stop_sound(1);
    struct Held {
        kel::Sprite* tool;
        kel::Sprite* icon;
    };
    const Held held[] = {{cottonInUse, cottonIcon}, {laserInUse, laserIcon}, {creamTubeInUse, creamTubeIcon},
                         {scissorsInUse, scissorsIcon}, {plateInUse, plateIcon}};
    if (selectedTool >= 1 && selectedTool <= 5) {
        const Held& h = held[selectedTool - 1];
        h.tool->setPosition(kPutAway);
        if (selectedTool == 5) {
            plateIcon->setTexture("Eye_surgery_Zoom_Plate-Penal.png");
        } else {
            h.icon->setVisible(true);
        }
        Tool_Effect(h.icon);
    }
    // The hint stays where it is: the next pick-up points to the same spot.
    selectedTool = 100;
    kel::Vec2 p = screenPoint(touch);
    kel::log("x= %2f  y = %2f", p.x, p.y);
}

}  // namespace kelmora
