#pragma once
// The sliding button panel that the title screen and every surgery scene
// show: five buttons stacked on one spot; the settings button spreads the
// other four out in a line (and gathers them again). Each button sits alone
// in a one-button menu, and the menus are what move and get locked.
//
// The two panels differ only in the tag-2 button, the direction they open
// in and a few button animations; those are the virtual hooks below.
#include <array>
#include <string>

#include "engine/layer.h"
#include "engine/menu.h"

namespace kelmora {

class SettingsPanel : public kel::Layer {
public:
    bool init() override;

    // Callback of all five buttons; the sender's tag picks the action.
    // Hosts call it with settingButton to open or close the panel.
    void panel_clicked(kel::Node* sender);
    void panel_desable();
    void panel_enable();

    int buttonCount = 0;
    bool isPanelOpen = false;
    kel::ImageButton* settingButton = nullptr;
    kel::ImageButton* soundButton = nullptr;
    kel::ImageButton* moreButton = nullptr;
    kel::ImageButton* shareButton = nullptr;
    // Indexed by tag, 1 to 5 (0 unused).
    std::array<kel::Menu*, 6> buttonMenus{};

protected:
    struct Tag2Button {
        const char* field;    // rateButton / homeButton
        const char* artwork;
    };
    virtual const char* className() const = 0;
    virtual Tag2Button tag2Button() const = 0;
    virtual void storeTag2Button(kel::ImageButton* button) = 0;
    // Open direction code: 1 down, 2 up, 3 right, 4 left.
    virtual int openDirectionCode() const = 0;
    virtual void onOpenOrClose(bool /*opening*/) {}
    virtual void onTag2() = 0;
    virtual void onSound() = 0;
    virtual void onMore() = 0;
    virtual void onShare() = 0;

    void toggleSound();
    // Scale to s*a over ta, then s*b over tb, then s over tc.
    void pressAnimation(kel::ImageButton* button, float a, float ta, float b, float tb, float tc);

private:
    kel::ImageButton* addButton(int tag, const char* field, const std::string& artwork);
    void openOrClose();
};

// Offset by which opening (or, negated, closing) moves the button with tag i.
kel::Vec2 panelOpenOffset(int direction, int tag);

}  // namespace kelmora
