/*
 * Gives the sliding panel its behaviour in the surgery scenes. The base class locks the buttons
 * and picks a hook by tag; the hooks here leave for the selection screen, switch the sound or hand
 * over to AdmobHelper.
 */
#include "game/panels/Setting_Playarea.h"

#include "game/core/AdmobHelper.h"
#include "game/core/game_state.h"
#include "engine/action.h"
#include "engine/log.h"
#include "game/core/navigation.h"

namespace kelmora {

std::unique_ptr<Setting_Playarea> Setting_Playarea::create() { return kel::createLayer<Setting_Playarea>(); }
Setting_Playarea::~Setting_Playarea() { forgetSettingsPanel(this); }

int Setting_Playarea::openDirectionCode() const { return gameState().setting_panel_open_mode; }

void Setting_Playarea::onOpenOrClose(bool opening) {
    // The cog turns half a turn forward on opening and back on closing.
    settingButton->runAction(kel::sequence(kel::delay(0), kel::rotateBy(0.5f, opening ? 180.0f : -180.0f)));
}

void Setting_Playarea::onTag2() {
    float s = buttonScale();
    homeButton->runAction(kel::sequence(kel::scaleTo(0.2f, s * 0.9f), kel::scaleTo(0.2f, s)));
    // The press animation takes 0.4 s (two steps of 0.2 s), so a wait of 0.5 s lets it finish
    // before the screen changes.
    scheduleOnce(&Setting_Playarea::goto_levelScreen, 0.5f);
}

void Setting_Playarea::onSound() { toggleSound(); }

void Setting_Playarea::onMore() {
    // Down to half size and back takes 0.8 s in all, which fits inside the one-second lock set by
    // panel_clicked.
    pressAnimation(moreButton, 0.5f, 0.3f, 1.0f, 0.3f, 0.2f);
    kel::log("More_games");
    AdmobHelper::moreGames();
}

void Setting_Playarea::onShare() {
    float s = buttonScale();
    shareButton->runAction(kel::sequence(kel::scaleTo(0.2f, s * 0.5f), kel::scaleTo(0.2f, s)));
    AdmobHelper::shareApp();
}

void Setting_Playarea::goto_levelScreen() {
    goTo(Screen::SurgerySelection, kel::Transition::RadialCW, 0.3f);
}

}  // namespace kelmora
