/*
 * Builds five one-button menus on one spot and slides them out and back. A tap reaches
 * panel_clicked, which locks the menus for a second, plays the tap sound and calls openOrClose or
 * a subclass hook. The tag ties it together: it picks the action, the slot in buttonMenus and the
 * distance a button travels. Whether sound is on lives in gameState(), where init reads it and
 * toggleSound writes it.
 */
#include "game/panels/SettingsPanel.h"

#include "game/core/game_state.h"
#include "engine/action.h"
#include "engine/audio.h"

namespace kelmora {
namespace {
constexpr float kStep = 140;  // design units between spread-out buttons
}

// The distance grows with the tag: tag 1 gives 0, so the settings button stays put, and tag 5
// gives 140 * 4 = 560, which for direction 3 is {560, 0}. An unknown direction moves nothing.
kel::Vec2 panelOpenOffset(int direction, int tag) {
    float d = kStep * static_cast<float>(tag - 1);
    switch (direction) {
        case 1: return {0, -d};
        case 2: return {0, d};
        case 3: return {d, 0};
        case 4: return {-d, 0};
        default: return {0, 0};
    }
}

bool SettingsPanel::init() {
    if (!Layer::init()) return false;
    setName(className());
    buttonCount = 5;
    // Creation order decides the stacking: the settings button, added last,
    // draws on top of the closed stack and takes its taps.
    Tag2Button second = tag2Button();
    storeTag2Button(addButton(2, second.field, second.artwork));
    auto& audio = kel::Audio::instance();
    // Muting sets both volumes to zero and does not stop the music, so the icon and the volumes
    // have to be chosen together here.
    if (!gameState().is_music_on) {
        audio.setEffectsVolume(0);
        audio.setBackgroundMusicVolume(0);
        soundButton = addButton(3, "soundButton", "MainScreen_soundof.png");
    } else {
        soundButton = addButton(3, "soundButton", "MainScreen_soundon.png");
        audio.setBackgroundMusicVolume(0.15f);
        audio.setEffectsVolume(1.0f);
        audio.resumeBackgroundMusic();
    }
    shareButton = addButton(5, "shareButton", "Setting_share.png");
    moreButton = addButton(4, "moreButton", "MainScreen_more.png");
    settingButton = addButton(1, "settingButton", "Setting_setting.png");
    return true;
}

kel::ImageButton* SettingsPanel::addButton(int tag, const char* field, const std::string& artwork) {
    auto button = kel::ImageButton::create(artwork, artwork, [this](kel::ImageButton* b) { panel_clicked(b); });
    button->setScale(buttonScale());
    button->setTag(tag);
    button->setName(field);
    auto menu = kel::Menu::createWith(std::move(button));
    // The menu took over the button in the move above, so the plain pointer is fetched back from
    // the menu's front child.
    kel::ImageButton* raw = static_cast<kel::ImageButton*>(menu->children().front().get());
    menu->setName("buttonMenus[" + std::to_string(tag) + "]");
    menu->setPosition(100, 100);
    buttonMenus[static_cast<size_t>(tag)] = addChild(std::move(menu), 100);
    return raw;
}

void SettingsPanel::panel_desable() {
    for (int i = 1; i <= buttonCount; ++i) buttonMenus[static_cast<size_t>(i)]->setEnabled(false);
}

void SettingsPanel::panel_enable() {
    for (int i = 1; i <= buttonCount; ++i) buttonMenus[static_cast<size_t>(i)]->setEnabled(true);
}

void SettingsPanel::panel_clicked(kel::Node* sender) {
    int tag = sender->tag();
    // The lock stops taps through the menus only; a host that calls this function directly still
    // gets its action, and starts the same one-second lock.
    panel_desable();
    scheduleOnce(&SettingsPanel::panel_enable, 1.0f);
    kel::Audio::instance().playEffect("Tap.mp3");
    switch (tag) {
        case 1: openOrClose(); break;
        case 2: onTag2(); break;
        case 3: onSound(); break;
        case 4: onMore(); break;
        case 5: onShare(); break;
        default: break;
    }
}

// The slides are relative, so closing must undo exactly what opening added: openDirectionCode()
// has to give the same code both times, or the menus miss their common spot. Higher tags travel
// further and take longer, from 0.5 s for tag 1 to 1.3 s for tag 5.
void SettingsPanel::openOrClose() {
    bool opening = !isPanelOpen;
    isPanelOpen = opening;
    onOpenOrClose(opening);
    double d = 0.5;
    for (int i = 1; i <= buttonCount; ++i) {
        kel::Vec2 offset = panelOpenOffset(openDirectionCode(), i);
        if (!opening) offset = offset * -1.0f;
        buttonMenus[static_cast<size_t>(i)]->runAction(
            kel::sequence(kel::delay(0), kel::easeBackOut(kel::moveBy(d, offset))));
        d += 0.2;
    }
}

void SettingsPanel::toggleSound() {
    auto& audio = kel::Audio::instance();
    // A reference, so the assignments below change the game state itself, and the next panel to be
    // built starts with the same setting.
    bool& musicOn = gameState().is_music_on;
    if (!musicOn) {
        musicOn = true;
        soundButton->setNormalImage("MainScreen_soundon.png");
        soundButton->setSelectedImage("MainScreen_soundon.png");
        audio.setEffectsVolume(1.0f);
        audio.setBackgroundMusicVolume(0.15f);
        audio.playEffect("Tap sound.mp3");
    } else {
        musicOn = false;
        soundButton->setNormalImage("MainScreen_soundof.png");
        soundButton->setSelectedImage("MainScreen_soundof.png");
        audio.setEffectsVolume(0);
        audio.setBackgroundMusicVolume(0);
    }
}

void SettingsPanel::pressAnimation(kel::ImageButton* button, float a, float ta, float b, float tb, float tc) {
    float s = buttonScale();
    button->runAction(kel::sequence(kel::scaleTo(ta, s * a), kel::scaleTo(tb, s * b), kel::scaleTo(tc, s)));
}

}  // namespace kelmora
