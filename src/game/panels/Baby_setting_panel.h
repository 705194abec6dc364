/*
 * Fills in the hooks of SettingsPanel for the title screen. The base init asks tag2Button for the
 * second button's name and art, then hands the finished button back through storeTag2Button.
 */
#pragma once
// The title screen's settings panel: opens downwards; rate, sound, more
// games and share.
#include <memory>

#include "game/panels/SettingsPanel.h"

namespace kelmora {

class Baby_setting_panel : public SettingsPanel {
public:
    static std::unique_ptr<Baby_setting_panel> create();
    ~Baby_setting_panel() override;
    bool init() override;

    int openDirection = 0;
    // Not owned: the button belongs to its menu, and the pointer is null until init has run.
    kel::ImageButton* rateButton = nullptr;

protected:
    const char* className() const override { return "Baby_setting_panel"; }
    Tag2Button tag2Button() const override { return {"rateButton", "Setting_rateus.png"}; }
    void storeTag2Button(kel::ImageButton* b) override { rateButton = b; }
    int openDirectionCode() const override { return openDirection; }
    void onTag2() override;
    void onSound() override;
    void onMore() override;
    void onShare() override;
};

}  // namespace kelmora
