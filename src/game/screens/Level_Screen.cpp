/*
 * Shows one icon per entry of surgeries() and turns a tap into a scene change. A tap on an icon
 * stores the choice, sets off a particle burst there and starts a one-second timer, after which
 * GoTo_PlayArea counts the visit and switches scene. The home and sticker book pictures act at
 * once, without the timer. The steps are linked by selectedSurgery, a one-based place in
 * surgeries(), so the list, the icons and the touch test must keep the same order.
 */
#include "game/screens/Level_Screen.h"

#include "game/core/AdmobHelper.h"
#include "game/core/finger_reach.h"
#include "game/core/game_state.h"
#include "game/core/screen_edges.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/log.h"
#include "engine/random.h"
#include "game/core/navigation.h"
#include "game/core/visits.h"

namespace kelmora {

std::unique_ptr<kel::Scene> Level_Screen::createScene() { return kel::createSceneWith<Level_Screen>(); }
std::unique_ptr<Level_Screen> Level_Screen::create() { return kel::createLayer<Level_Screen>(); }

// Built once, on the first call. A further row is enough to give a surgery its icon, its touch
// area and its place in screensNamed(); its member pointer may be null, which init checks for.
const std::vector<SurgeryChoice>& Level_Screen::surgeries() {
    using T = kel::Transition;
    using L = Level_Screen;
    static const std::vector<SurgeryChoice> choices = {
        {"eyeSurgeryIcon", "Level_Screen_Eye_surgery.png", {-572, 700}, {215, 700}, 1, Screen{"Eye_SurgeryView"}, T::RadialCW, &L::eyeSurgeryIcon, "eye"},
        {"faceSurgeryIcon", "Level_Screen_FaceSurgery.png", {1200, 700}, {570, 700}, 1, Screen{"Face_SurgeryView"}, T::PageTurn, &L::faceSurgeryIcon, "face"},
        {"lipsSurgeryIcon", "Level_Screen_Lips_Surgery.png", {572, -369}, {384, 300}, 1, Screen{"Lips_SurgeryView"}, T::MoveInR, &L::lipsSurgeryIcon, "lips"},
    };
    return choices;
}

std::vector<Screen> Level_Screen::screensNamed() {
    std::vector<Screen> screens{Screen::Title, kStickerBookScreen};
    for (const SurgeryChoice& c : surgeries()) screens.push_back(c.opens);
    return screens;
}

bool Level_Screen::init() {
    if (!Layer::init()) return false;
    setName("Level_Screen");
    float sx = designScaleX(), sy = designScaleY();

    backgroundSprite = addDesignSprite(this, "backgroundSprite", "Level_Screen_Background.png", {384, 512});
    setBackdrop(backdropBehind("Level_Screen_Background.png"));
    homeButton = addDesignSprite(this, "homeButton", "Setting_home.png", {75, 940.0f + static_cast<float>(gameState().i5_height)});
    homeButton->setPosition(homeButton->position().x, homeButton->position().y + topEdgeLift(kScreenSqueezeY));
    // The sticker book, in the other top corner.
    stickerBookButton = addDesignSprite(this, "stickerBookButton", "Sticker_Book_Button.png",
                                        {693, 940.0f + static_cast<float>(gameState().i5_height)});
    // Takes the home button's height after its lift, so the two corners stay level.
    stickerBookButton->setPosition(stickerBookButton->position().x, homeButton->position().y);
    for (const SurgeryChoice& c : surgeries()) {
        kel::Sprite* icon = addDesignSprite(this, c.iconName, c.artwork, c.start);
        // The resting place is scaled by hand because moveTo works in the layer's coordinates,
        // while the table holds design points.
        icon->runAction(kel::easeBounceInOut(kel::moveTo(c.slideSeconds, {c.rest.x * sx, c.rest.y * sy})));
        surgeryIcons.push_back(icon);
        if (c.field) this->*c.field = icon;
    }

    AdmobHelper::showAdFullScreen();

    setScaleY(kScreenSqueezeY);
    // The layer's squeeze also reaches its children, so the background gets a vertical scale of
    // its own to go with it.
    backgroundSprite->setScaleY(sy * kBackgroundStretchY);

    kel::TouchListener listener;
    listener.began = [this](const kel::Touch& t) { return onTouchBegan(t); };
    listener.ended = [this](const kel::Touch& t) { onTouchesEnded(t); };
    kel::EventDispatcher::instance().addTouchListener(this, std::move(listener));
    setKeyEventsEnabled(true);
    return true;
}

bool Level_Screen::onTouchBegan(const kel::Touch& touch) {
    // Every button answers where it is drawn, and a finger's width round it;
    // between neighbours the nearer picture takes the touch.
    kel::Vec2 screen = kel::Director::instance().convertToGL(touch.locationInView());
    std::vector<const kel::Node*> buttons(surgeryIcons.begin(), surgeryIcons.end());
    buttons.push_back(homeButton);
    buttons.push_back(stickerBookButton);
    // The result is a place in the list just built, icons first: with three icons, 0 to 2 are
    // surgeries, 3 is home and 4 the sticker book. A negative result means nothing was in reach.
    const int hit = nearestInReach(buttons, screen);
    if (hit >= 0 && hit < static_cast<int>(surgeryIcons.size())) {
        kel::Sprite* icon = surgeryIcons[static_cast<size_t>(hit)];
        // Has to be set before partice(), which places the burst there.
        burstPosition = icon->position();
        selectedSurgery = hit + 1;
        partice();
        // A second tap before the switch changes the surgery, not the moment.
        scheduleOnce(&Level_Screen::GoTo_PlayArea, 1.0f);
        return true;
    }
    if (hit == static_cast<int>(surgeryIcons.size())) {
        kel::Audio::instance().playEffect("Tap.mp3");
        goTo(Screen::Title, kel::Transition::Fade, 1.0f);
    } else if (hit == static_cast<int>(surgeryIcons.size()) + 1) {
        kel::Audio::instance().playEffect("Tap.mp3");
        openStickerBook(Screen::SurgerySelection);
    }
    return true;
}

void Level_Screen::partice() {
    auto& audio = kel::Audio::instance();
    audio.stopAllEffects();
    audio.playEffect("spa_glitter.mp3");
    static const char* const kBursts[] = {"yanhua.plist", "dress.plist", "ExplodingRing.plist",
                                          "ExplodingRing.plist", "Tool_Completion.plist"};
    // The draw is one-based, hence r - 1 for the table: an r of 1 takes the first entry. The ring
    // is listed twice and so holds two of the five places.
    int r = kel::Random::game().nextInt(1, 5);
    auto burst = kel::ParticleSystem::create(kBursts[r - 1]);
    burst->setScale(designScaleX(), designScaleY());
    burst->setPosition(burstPosition);
    burstParticle = addChild(std::move(burst), 100);
}

// Reads the choice when the timer fires, so if eye and then lips are tapped within the second,
// only lips gets a visit. The visit is counted before goTo, so the patient is settled by the time
// the surgery opens. A choice outside 1 to the list's size does nothing.
void Level_Screen::GoTo_PlayArea() {
    const auto& choices = surgeries();
    if (selectedSurgery < 1 || selectedSurgery > static_cast<int>(choices.size())) return;
    const SurgeryChoice& c = choices[selectedSurgery - 1];
    patientVisits().arrive(c.surgery);
    goTo(c.opens, c.transition, 1.0f);
}

void Level_Screen::onTouchesEnded(const kel::Touch& touch) {
    kel::Vec2 p = touch.location();
    kel::log("x= %f  y = %f", p.x, p.y);
}

// Leaves like the home button, but with a shorter fade (0.3 s against 1 s) and no tap sound.
void Level_Screen::onKeyReleased(int keyCode) {
    if (keyCode != kel::kKeyBack) return;
    kel::log("You pressed back button");
    goTo(Screen::Title, kel::Transition::Fade, 0.3f);
}

}  // namespace kelmora
