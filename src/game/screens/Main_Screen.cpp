#include "game/screens/Main_Screen.h"

#include "game/core/AdmobHelper.h"
#include "game/core/finger_reach.h"
#include "game/core/game_state.h"
#include "game/core/screen_edges.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/log.h"
#include "game/core/navigation.h"
#include "game/core/patient_life.h"
#include "game/core/visits.h"
#include "game/panels/Baby_setting_panel.h"

namespace kelmora {

std::unique_ptr<kel::Scene> Main_Screen::createScene() { return kel::createSceneWith<Main_Screen>(); }
std::unique_ptr<Main_Screen> Main_Screen::create() { return kel::createLayer<Main_Screen>(); }
std::vector<Screen> Main_Screen::screensNamed() { return {Screen::SurgerySelection, kStickerBookScreen}; }

bool Main_Screen::init() {
    if (!Layer::init()) return false;
    setName("Main_Screen");

    auto panel = Baby_setting_panel::create();
    if (panel) {
        // 20 points in from the left edge, so the column of buttons never
        // sits flush against a phone's edge.
        panel->setPosition(-30 * designScaleX(), 850 * designScaleY() + topEdgeLift(kTitleSqueezeY));
        Mainscreen_setting = addChild(std::move(panel), 100);
    }

    backgroundSprite = addDesignSprite(this, "backgroundSprite", "Main_ScreenBG_I Pad_Size.png", {384, 512});
    setBackdrop(backdropBehind("Main_ScreenBG_I Pad_Size.png"));

    titleSprite = addDesignSprite(this, "titleSprite", "Kelmora.png", {406, 864});
    titleSprite->runAction(kel::repeatForever(kel::sequence(kel::rotateTo(0.8, 5), kel::rotateTo(0.8, -5))));

    titleCharacterSprite = addDesignSprite(this, "titleCharacterSprite", "Main_screen_Character.png", {300, 305});
    std::vector<std::string> blink(12, "Main_screen_Character.png");
    blink.push_back("Character-Eye-Close.png");
    titleCharacterSprite->runAction(kel::repeatForever(kel::animate(std::move(blink), 0.2)));
    // Blinks of his own between the steady ones, at uneven times (the
    // closed-eye frame laid over him for a moment), and a slow breath.
    auto lids = kel::Sprite::create("Character-Eye-Close.png");
    lids->setName("titleCharacterBlink");
    lids->setPosition(titleCharacterSprite->contentSize().width / 2, titleCharacterSprite->contentSize().height / 2);
    kel::Sprite* blinkLids = titleCharacterSprite->addChild(std::move(lids));
    LifeParts life;
    life.body = titleCharacterSprite;
    life.breath = 0.01f;
    // No turn: a turned boy is resampled differently by each renderer.
    life.sway = 0;
    // Five breaths' steps a second: the title's wobble and the turning Play
    // button change the picture every frame already.
    life.restStep = 1.0f / 5;
    life.blink = blinkLids;
    PatientLife::attach(*this, std::move(life));

    playButton = addDesignSprite(this, "playButton", "Main_Screen_play_button.png", {603, 321});
    playButton->runAction(kel::repeatForever(kel::rotateBy(4, 360)));
    // The play sign lies still over the turning button, always upright.
    addDesignSprite(this, "playSign", "Main_Screen_play_sign.png", {603, 321}, 1);

    // The sticker book, top right, as high as the settings button stands.
    stickerBookButton = addDesignSprite(this, "stickerBookButton", "Sticker_Book_Button.png", {690, 955});
    stickerBookButton->setPosition(stickerBookButton->position().x,
                                   stickerBookButton->position().y + topEdgeLift(kTitleSqueezeY));

    setScaleY(kTitleSqueezeY);
    backgroundSprite->setScaleY(designScaleY() * kBackgroundStretchY);

    view_complete_SettingOPEN();
    kel::Audio::instance().playEffect("Kelmora.mp3");
    lockInput(2.3f);
    titleSprite->runAction(kel::rotateBy(1, 360));

    kel::TouchListener listener;
    listener.began = [this](const kel::Touch& t) { return onTouchBegan(t); };
    listener.ended = [this](const kel::Touch& t) { onTouchesEnded(t); };
    kel::EventDispatcher::instance().addTouchListener(this, std::move(listener));
    setKeyEventsEnabled(true);
    return true;
}

// The lock is the title's own: it holds however the title was entered, also
// past the end of the transition that brought it in.
void Main_Screen::lockInput(float seconds) {
    // The lock is held in the name of this layer, and set_touch_enable() has to release it with
    // the same pointer. Each call here therefore needs its timer, or the title would stay locked.
    kel::EventDispatcher::instance().lockInput(this);
    scheduleOnce(&Main_Screen::set_touch_enable, seconds);
}

void Main_Screen::set_touch_enable() { kel::EventDispatcher::instance().unlockInput(this); }

void Main_Screen::view_complete_SettingOPEN() {
    // Opens the panel through its own click handler, passing the settings button as the item
    // clicked.
    if (Mainscreen_setting) Mainscreen_setting->panel_clicked(Mainscreen_setting->settingButton);
}

bool Main_Screen::onTouchBegan(const kel::Touch& touch) {
    // Each answers where it is drawn (the layer's squeeze included), and a
    // finger's width round; the nearer picture takes a touch between two.
    kel::Vec2 p = kel::Director::instance().convertToGL(touch.locationInView());
    const int hit = nearestInReach({stickerBookButton, playButton, titleSprite}, p);
    if (hit == 0) {
        kel::Audio::instance().playEffect("Tap.mp3");
        openStickerBook(Screen::Title);
    } else if (hit == 1) {
        kel::Audio::instance().playEffect("PLay_button.wav");
        goTo(Screen::SurgerySelection, kel::Transition::RadialCW, 1.0f);
    } else if (hit == 2) {
        auto& audio = kel::Audio::instance();
        audio.stopAllEffects();
        audio.playEffect("Kelmora.mp3");
        lockInput(2.3f);
        titleSprite->runAction(kel::rotateBy(1, 360));
    }
    return true;
}

void Main_Screen::onTouchesEnded(const kel::Touch& touch) {
    kel::Vec2 p = touch.location();
    kel::log("x= %f  y = %f", p.x, p.y);
}

// Keys other than back are ignored. Back does not call goTo() here, unlike on the selection
// screen, but hands over to the exit dialog.
void Main_Screen::onKeyReleased(int keyCode) {
    if (keyCode != kel::kKeyBack) return;
    kel::log("You pressed back button");
    AdmobHelper::exitDialog();
}

}  // namespace kelmora
