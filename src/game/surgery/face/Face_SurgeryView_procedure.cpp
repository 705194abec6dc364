// Face surgery: how the five tools are played.
#include <algorithm>

#include "engine/log.h"
#include "game/surgery/finale.h"
#include "game/surgery/face/Face_SurgeryView.h"

namespace kelmora {
namespace {
constexpr kel::Vec2 kPutAway{12000, 12000};
bool isLasered(int opacity) { return opacity == 254; }
bool isFinished(int opacity) { return opacity < 254; }
}  // namespace

// --- touch began: press the parked syringe, or pick an offered tool ---------

bool Face_SurgeryView::onTouchBegan(const kel::Touch& touch) {
    kel::Vec2 p = layerPoint(touch);
    if (syringePlaced && syringeInUse->boundingBox().containsPoint(p)) pressParkedSyringe();

    kel::Vec2 q = panelPoint(touch);
    auto offered = [&](kel::Sprite* icon) { return icon->boundingBox().containsPoint(q) && icon->opacity() == 255; };
    if (offered(syringeIcon)) {
        takeTool(syringeIcon, syringeInUse, q, 1);
        hintSprite->setVisible(true);
    } else if (offered(laserIcon)) {
        takeTool(laserIcon, laserInUse, {q.x + 130, q.y - 270}, 2);
        laserIcon->setVisible(false);
        showHintsFor(laserSpots, 255);
        playToolLoop(laserSoundId, "laser gun.mp3");
    } else if (offered(creamIcon)) {
        showHintsFor(laserSpots, 254);
        pickUp(creamIcon, creamInUse, q, 3);
    } else if (offered(pimpleRemoverIcon)) {
        moveHintsToPimples();
        showHintsFor(pimples, 255);
        pickUp(pimpleRemoverIcon, pimpleRemoverInUse, q, 4);
    } else if (offered(budsIcon)) {
        moveHintsToPimples();
        showHintsFor(pimples, 254);
        pickUp(budsIcon, budInUse, q, 5);
    }
    return true;
}

void Face_SurgeryView::pickUp(kel::Sprite* icon, kel::Sprite* held, kel::Vec2 at, int tool) {
    takeTool(icon, held, at, tool);
    icon->setVisible(false);
}

void Face_SurgeryView::pressParkedSyringe() {
    kel::Audio::instance().playEffect("tap_sound.mp3");
    pauseInput();
    hintSprite->setVisible(false);
    runInjection(syringeInUse, [this] { Tool_Effect(laserIcon); });
    leftInjurySprite->runAction(kel::scaleTo(1.5, 0));
    rightInjurySprite->runAction(kel::scaleTo(1.5, 0));
    Tool_Desable(1);
    scheduleOnce(&SurgerySceneBase::partice, 1.2f);
}

void Face_SurgeryView::showHintsFor(const std::array<kel::Sprite*, 3>& targets, int opacity) {
    for (size_t i = 0; i < 3; ++i)
        if (targets[i]->opacity() == opacity) spotHints[i]->setVisible(true);
}

void Face_SurgeryView::moveHintsToPimples() {
    for (size_t i = 0; i < 3; ++i) spotHints[i]->setPosition(pimples[i]->position());
}

// --- touch moved: drag the held tool and apply it ---------------------------

void Face_SurgeryView::placeHeld(kel::Sprite* held, kel::Vec2 heldAt, kel::Vec2 probeAt) {
    held->setPosition(heldAt);
    toolProbe->setPosition(probeAt);
}

bool Face_SurgeryView::treatFirstTouched(const SpotStep& step) {
    auto& targets = this->*step.targets;
    kel::Rect probe = toolProbe->boundingBox();
    for (size_t i = 0; i < 3; ++i) {
        kel::Sprite* target = targets[i];
        if (target->opacity() != step.needs || !target->boundingBox().intersectsRect(probe)) continue;
        spotHints[i]->setVisible(false);
        target->setOpacity(step.becomes);
        if (step.artwork) target->setTexture(step.artwork);
        if (step.fadesOut) target->runAction(kel::sequence(kel::delay(0.2), kel::fadeOut(1.0)));
        kel::Audio::instance().playEffect(step.sound);
        spotBurst(target->position());
        Tool_Desable(1);
        return true;  // one target per movement
    }
    return false;
}

void Face_SurgeryView::spotBurst(kel::Vec2 at) {
    auto burst = kel::ParticleSystem::create("Tool_Completion.plist");
    burst->setScale(designScaleX(), designScaleY());
    burst->setPosition(at);
    spotParticle = addChild(std::move(burst), 1000);
}

bool Face_SurgeryView::allTreated(const std::array<kel::Sprite*, 3>& targets, bool (*done)(int)) const {
    return std::all_of(targets.begin(), targets.end(), [done](kel::Sprite* s) { return done(s->opacity()); });
}

void Face_SurgeryView::flyOff(kel::Sprite* held) {
    held->runAction(kel::moveTo(1.0, {1200 * designScaleX(), held->position().y * designScaleY()}));
}

void Face_SurgeryView::finishStep(kel::Sprite* held, kel::Sprite* icon, kel::Sprite* next) {
    pauseInput();
    flyOff(held);
    icon->setVisible(true);
    Tool_Desable(1);
    if (next) Tool_Effect(next);
}

void Face_SurgeryView::onTouchesMoved(const kel::Touch& touch) {
    kel::Vec2 t = screenPoint(touch);
    float sx = designScaleX(), sy = designScaleY();
    switch (selectedTool) {
        case 1:
            placeHeld(syringeInUse, t + kel::Vec2{120 * sx, -20 * sy}, t + kel::Vec2{270 * sx, -50 * sy});
            if (targetMarker->boundingBox().intersectsRect(toolProbe->boundingBox())) {
                pauseInput();
                hintSprite->setPosition(213 * sx, 535 * sy);
                syringePlaced = true;
                syringeInUse->setPosition(342 * sx, 500 * sy);
                selectedTool = 100;
            }
            break;
        case 2:
            placeHeld(laserInUse, t + kel::Vec2{130, -270}, t + kel::Vec2{-130, 150});
            treatFirstTouched({&Face_SurgeryView::laserSpots, 255, 254, "Face_View_Tube_Spot-for-Remove.png", false,
                               "pimple_Touch.mp3"});
            if (allTreated(laserSpots, isLasered)) {
                finishStep(laserInUse, laserIcon, creamIcon);
                partice(1);
                selectedTool = 100;
            }
            break;
        case 3:
            placeHeld(creamInUse, t + kel::Vec2{20 * sx, 50 * sy}, t + kel::Vec2{60 * sx, 130 * sy});
            treatFirstTouched({&Face_SurgeryView::laserSpots, 254, 253, "Face_View_Tube_Applie.png", true, "tube.mp3"});
            if (allTreated(laserSpots, isFinished)) {
                finishStep(creamInUse, creamIcon, pimpleRemoverIcon);
                move_tool(1);  // the second page: pimple remover and buds
                partice(1);
                selectedTool = 100;
            }
            break;
        case 4:
            placeHeld(pimpleRemoverInUse, t + kel::Vec2{0, 20}, t + kel::Vec2{20, 130});
            treatFirstTouched({&Face_SurgeryView::pimples, 255, 254, "Face_View_Tube_Spot-for-Remove.png", false,
                               "pimple_Touch.mp3"});
            if (allTreated(pimples, isLasered)) {
                finishStep(pimpleRemoverInUse, pimpleRemoverIcon, budsIcon);
                partice(1);
                selectedTool = 100;
            }
            break;
        case 5:
            placeHeld(budInUse, t + kel::Vec2{-10 * sx, 50 * sy}, t + kel::Vec2{-20 * sx, 130 * sy});
            treatFirstTouched({&Face_SurgeryView::pimples, 254, 253, nullptr, true, "pimple_Touch.mp3"});
            if (allTreated(pimples, isFinished)) {
                finishStep(budInUse, budsIcon, nullptr);
                view_complete_SettingOPEN(1);  // the surgery is over
                partice(1);
                playFinale(*this, kFaceFinale, {patientLayer, eyeCloseSprite});
                selectedTool = 100;
            }
            break;
        default:
            break;
    }
}

// --- touch ended: put the held tool back and offer it again ------------------

void Face_SurgeryView::onTouchesEnded(const kel::Touch& touch) {
    hintSprite->setVisible(false);
    for (auto* hint : spotHints) hint->setVisible(false);
    stop_sound(1);
    struct Held {
        kel::Sprite* tool;
        kel::Sprite* icon;
    };
    const Held held[] = {{syringeInUse, syringeIcon}, {laserInUse, laserIcon}, {creamInUse, creamIcon},
                         {pimpleRemoverInUse, pimpleRemoverIcon}, {budInUse, budsIcon}};
    if (selectedTool >= 1 && selectedTool <= 5) {
        const Held& h = held[selectedTool - 1];
        h.tool->setPosition(kPutAway);
        h.icon->setVisible(true);
        Tool_Effect(h.icon);
    }
    selectedTool = 100;
    kel::Vec2 p = touch.location();
    kel::log("x= %2f  y = %2f", p.x, p.y);
}

}  // namespace kelmora
