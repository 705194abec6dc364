/*
 * Supplies the title panel's button actions, which the base class calls after it has locked the
 * buttons and played the tap sound.
 */
#include "game/panels/Baby_setting_panel.h"

#include "game/core/AdmobHelper.h"
#include "game/core/game_state.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "engine/log.h"

namespace kelmora {

std::unique_ptr<Baby_setting_panel> Baby_setting_panel::create() { return kel::createLayer<Baby_setting_panel>(); }
// Clears Mainscreen_setting if it still points here, so no dangling pointer remains.
Baby_setting_panel::~Baby_setting_panel() { forgetSettingsPanel(this); }

bool Baby_setting_panel::init() {
    // Code 1 opens downwards; left at 0, panelOpenOffset would return no offset and the buttons
    // would stay stacked.
    openDirection = 1;
    return SettingsPanel::init();
}

void Baby_setting_panel::onTag2() {
    pressAnimation(rateButton, 0.5f, 0.3f, 1.2f, 0.3f, 0.2f);
    kel::log("RATE US");
    AdmobHelper::rateUs();
}

void Baby_setting_panel::onSound() {
    pressAnimation(soundButton, 0.5f, 0.3f, 1.2f, 0.3f, 0.2f);
    toggleSound();
}

void Baby_setting_panel::onMore() {
    pressAnimation(moreButton, 0.5f, 0.3f, 1.2f, 0.3f, 0.2f);
    kel::log("More_games");
    AdmobHelper::moreGames();
}

void Baby_setting_panel::onShare() {
    // Share plays this sound on top of the Tap.mp3 from panel_clicked.
    kel::Audio::instance().playEffect("Tap sound.mp3");
    float s = buttonScale();
    shareButton->runAction(kel::sequence(kel::scaleTo(0.2f, s * 0.5f), kel::scaleTo(0.2f, s)));
    AdmobHelper::shareApp();
}

}  // namespace kelmora
