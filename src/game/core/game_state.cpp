/*
 * Holds access to the launch's shared state and the globals that point at settings panels.
 * gameState() goes through currentLaunch(), so reading a flag can itself create a launch.
 * keepSettingsPanel() remembers where each panel pointer was stored, so that forgetSettingsPanel()
 * can null the ones still pointing at it. The remaining helpers scale 768 by 1024 design
 * coordinates to the window.
 */
#include "game/core/game_state.h"

#include <algorithm>
#include <vector>

#include "engine/director.h"
#include "engine/sprite.h"
#include "game/core/game_launch.h"

namespace kelmora {

GameLaunch& currentLaunch() {
    auto& launch = kel::EngineContext::get().launch;
    // nativeEntry() replaces a bare launch made here and carries over only its state, so don't
    // hold the returned reference across that call.
    if (!launch) launch = std::make_unique<GameLaunch>();
    // Only the game makes launches, and each is a GameLaunch.
    return static_cast<GameLaunch&>(*launch);
}

GameState& gameState() { return currentLaunch().state; }

Setting_Playarea* Setting_surgery = nullptr;
Setting_Playarea* Setting_surgery_ZOOM = nullptr;
Setting_Playarea* Setting_facesurgery = nullptr;
Setting_Playarea* Setting_Lips_surgery = nullptr;
Setting_Playarea* Setting_Lips_surgery_ZOOM = nullptr;
Baby_setting_panel* Mainscreen_setting = nullptr;

namespace {
// Every global a panel has been kept in.
std::vector<Setting_Playarea**>& keptPanelGlobals() {
    static std::vector<Setting_Playarea**> globals;
    return globals;
}
}  // namespace

void keepSettingsPanel(Setting_Playarea** global, Setting_Playarea* panel) {
    auto& globals = keptPanelGlobals();
    // A global is listed once, however many panels it holds in turn.
    if (std::find(globals.begin(), globals.end(), global) == globals.end()) globals.push_back(global);
    *global = panel;
}

void forgetSettingsPanel(const Setting_Playarea* panel) {
    // A global that has since been given another panel keeps it.
    for (Setting_Playarea** global : keptPanelGlobals())
        if (*global == panel) *global = nullptr;
}

void forgetSettingsPanel(const Baby_setting_panel* panel) {
    if (Mainscreen_setting == panel) Mainscreen_setting = nullptr;
}

float designScaleX() { return kel::Director::instance().winSize().width / 768.0f; }
float designScaleY() { return kel::Director::instance().winSize().height / 1024.0f; }
// A 1536 by 1024 window has scales 2 and 1, so this gives 1.5.
float buttonScale() { return (designScaleX() + designScaleY()) / 2.0f; }

kel::Sprite* addDesignSprite(kel::Node* parent, const std::string& field, const std::string& artwork, kel::Vec2 p,
                             int z) {
    auto sprite = kel::Sprite::create(artwork);
    sprite->setName(field);
    sprite->setPosition(p.x * designScaleX(), p.y * designScaleY());
    sprite->setScale(designScaleX(), designScaleY());
    // The parent takes ownership; the returned pointer is only borrowed.
    return parent->addChild(std::move(sprite), z);
}

}  // namespace kelmora
