#include "game/screens/Level_Screen.h"

#include "game/core/AdmobHelper.h"
#include "game/core/game_state.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/log.h"
#include "engine/random.h"
#include "game/core/navigation.h"

namespace kelmora {

std::unique_ptr<kel::Scene> Level_Screen::createScene() { return kel::createSceneWith<Level_Screen>(); }
std::unique_ptr<Level_Screen> Level_Screen::create() { return kel::createLayer<Level_Screen>(); }

bool Level_Screen::init() {
    if (!Layer::init()) return false;
    setName("Level_Screen");
    float sx = designScaleX(), sy = designScaleY();

    backgroundSprite = addDesignSprite(this, "backgroundSprite", "Level_Screen_Background.png", {384, 512});
    homeButton = addDesignSprite(this, "homeButton", "Setting_home.png", {75, 940.0f + static_cast<float>(i5_height)});
    eyeSurgeryIcon = addDesignSprite(this, "eyeSurgeryIcon", "Level_Screen_Eye_surgery.png", {-572, 700});
    eyeSurgeryIcon->runAction(kel::easeBounceInOut(kel::moveTo(1, {215 * sx, 700 * sy})));
    faceSurgeryIcon = addDesignSprite(this, "faceSurgeryIcon", "Level_Screen_FaceSurgery.png", {1200, 700});
    faceSurgeryIcon->runAction(kel::easeBounceInOut(kel::moveTo(1, {570 * sx, 700 * sy})));
    lipsSurgeryIcon = addDesignSprite(this, "lipsSurgeryIcon", "Level_Screen_Lips_Surgery.png", {572, -369});
    lipsSurgeryIcon->runAction(kel::easeBounceInOut(kel::moveTo(1, {384 * sx, 300 * sy})));

    AdmobHelper::showAdFullScreen();

    setScaleY(kScreenSqueezeY);
    backgroundSprite->setScaleY(sy * kBackgroundStretchY);

    kel::TouchListener listener;
    listener.began = [this](const kel::Touch& t) { return onTouchBegan(t); };
    listener.ended = [this](const kel::Touch& t) { onTouchesEnded(t); };
    kel::EventDispatcher::instance().addTouchListener(this, std::move(listener));
    setKeyEventsEnabled(true);
    return true;
}

bool Level_Screen::onTouchBegan(const kel::Touch& touch) {
    kel::Vec2 screen = kel::Director::instance().convertToGL(touch.locationInView());
    screen.y += kTallTouchLift;
    kel::Vec2 p = convertToNodeSpace(screen);

    struct Choice {
        kel::Sprite* icon;
        int surgery;
    };
    for (Choice c : {Choice{eyeSurgeryIcon, 1}, Choice{faceSurgeryIcon, 2}, Choice{lipsSurgeryIcon, 3}}) {
        if (!c.icon->boundingBox().containsPoint(p)) continue;
        burstPosition = c.icon->position();
        selectedSurgery = c.surgery;
        partice();
        // A second tap before the switch changes the surgery, not the moment.
        scheduleOnce(&Level_Screen::GoTo_PlayArea, 1.0f);
        return true;
    }
    if (homeButton->boundingBox().containsPoint(p)) {
        kel::Audio::instance().playEffect("Tap.mp3");
        goTo(Screen::Title, kel::Transition::Fade, 1.0f);
    }
    return true;
}

void Level_Screen::partice() {
    auto& audio = kel::Audio::instance();
    audio.stopAllEffects();
    audio.playEffect("spa_glitter.mp3");
    static const char* const kBursts[] = {"yanhua.plist", "dress.plist", "ExplodingRing.plist",
                                          "ExplodingRing.plist", "Tool_Completion.plist"};
    int r = kel::Random::game().nextInt(1, 5);
    auto burst = kel::ParticleSystem::create(kBursts[r - 1]);
    burst->setScale(designScaleX(), designScaleY());
    burst->setPosition(burstPosition);
    burstParticle = addChild(std::move(burst), 100);
}

void Level_Screen::GoTo_PlayArea() {
    switch (selectedSurgery) {
        case 1: goTo(Screen::EyeSurgery, kel::Transition::RadialCW, 1.0f); break;
        case 2: goTo(Screen::FaceSurgery, kel::Transition::PageTurn, 1.0f); break;
        case 3: goTo(Screen::LipsSurgery, kel::Transition::MoveInR, 1.0f); break;
        default: break;
    }
}

void Level_Screen::onTouchesEnded(const kel::Touch& touch) {
    kel::Vec2 p = touch.location();
    kel::log("x= %f  y = %f", p.x, p.y);
}

void Level_Screen::onKeyReleased(int keyCode) {
    if (keyCode != kel::kKeyBack) return;
    kel::log("You pressed back button");
    goTo(Screen::Title, kel::Transition::Fade, 0.3f);
}

}  // namespace kelmora
