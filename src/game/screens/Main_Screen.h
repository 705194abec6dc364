#pragma once
// The title screen: wobbling title, blinking character, spinning Play
// button and the title settings panel.
#include <memory>
#include <vector>

#include "engine/events.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "game/core/navigation.h"

namespace kelmora {

class Main_Screen : public kel::Layer {
public:
    static std::unique_ptr<kel::Scene> createScene();
    static std::unique_ptr<Main_Screen> create();
    // The screens the title leads to: the selection and the sticker book.
    static std::vector<Screen> screensNamed();
    bool init() override;

    void set_touch_enable();
    void view_complete_SettingOPEN();
    bool onTouchBegan(const kel::Touch& touch);
    void onTouchesEnded(const kel::Touch& touch);
    void onKeyReleased(int keyCode) override;

    kel::Sprite* backgroundSprite = nullptr;
    kel::Sprite* titleSprite = nullptr;
    kel::Sprite* titleCharacterSprite = nullptr;
    kel::Sprite* playButton = nullptr;
    kel::Sprite* stickerBookButton = nullptr;

private:
    void lockInput(float seconds);
};

}  // namespace kelmora
