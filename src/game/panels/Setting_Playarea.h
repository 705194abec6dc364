#pragma once
// The settings panel of every surgery scene: opens to the right (the shared
// setting_panel_open_mode); home, sound, more games and share.
#include <memory>

#include "game/panels/SettingsPanel.h"

namespace kelmora {

class Setting_Playarea : public SettingsPanel {
public:
    static std::unique_ptr<Setting_Playarea> create();
    ~Setting_Playarea() override;

    // Back to the surgery selection screen (a one-shot timer callback).
    void goto_levelScreen();

    kel::ImageButton* homeButton = nullptr;

protected:
    const char* className() const override { return "Setting_Playarea"; }
    Tag2Button tag2Button() const override { return {"homeButton", "Setting_menu.png"}; }
    void storeTag2Button(kel::ImageButton* b) override { homeButton = b; }
    int openDirectionCode() const override;
    void onOpenOrClose(bool opening) override;
    void onTag2() override;
    void onSound() override;
    void onMore() override;
    void onShare() override;
};

}  // namespace kelmora
