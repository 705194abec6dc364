#pragma once
// The few values the screens share. Nothing here is ever stored: every
// launch starts with these start values (sound on). The flags belong to the
// launch (GameState, held by the game's launch object, game_launch.h), so a
// second launch in the same process starts afresh too.

#include <string>

#include "engine/geometry.h"

namespace kel {
class Node;
class Sprite;
}  // namespace kel

namespace kelmora {

class Baby_setting_panel;
class Setting_Playarea;

// The tall layout is the only one: every device takes it. Start-up copies
// these into isiphone5 and i5_height, which the surgery scenes read.
constexpr bool kTallLayout = true;
constexpr int kTallLayoutHeight = 66;
// Its vertical squeezes of whole layers, about the screen centre (384, 512):
// the title's, and that of the selection screen and every surgery scene.
constexpr float kTitleSqueezeY = 0.85f;
constexpr float kScreenSqueezeY = 0.8f;
// The further vertical stretch of those layers' backgrounds.
constexpr float kBackgroundStretchY = 1.3f;

// The flags of one launch of the game.
struct GameState {
    // Tall-screen layout flag and offset, fixed by start-up on every device.
    bool isiphone5 = false;
    int i5_height = 0;
    // Switched by the sound button of either settings panel.
    bool is_music_on = true;
    // Direction in which the in-play settings panel spreads its buttons (3: right).
    int setting_panel_open_mode = 0;
};
// The launch under way's flags (game_launch.h).
GameState& gameState();

// The settings panels of the five surgery scenes the game names, set by
// that scene's set-up and cleared when that panel goes with its scene (so,
// at the latest, when the launch's scenes are released). Non-owning. A newer
// surgery needs no global: its scene keeps its panel.
extern Setting_Playarea* Setting_surgery;
extern Setting_Playarea* Setting_surgery_ZOOM;
extern Setting_Playarea* Setting_facesurgery;
extern Setting_Playarea* Setting_Lips_surgery;
extern Setting_Playarea* Setting_Lips_surgery_ZOOM;
// The title screen's settings panel, cleared when it goes. Non-owning.
extern Baby_setting_panel* Mainscreen_setting;
// Points a panel global at a scene's panel and remembers that global, so
// that forgetSettingsPanel clears it.
void keepSettingsPanel(Setting_Playarea** global, Setting_Playarea* panel);
// Clears the globals that point to a panel being destroyed, so that none
// outlives what it points to.
void forgetSettingsPanel(const Setting_Playarea* panel);
void forgetSettingsPanel(const Baby_setting_panel* panel);

// Design-space helpers: the window is always 768 x 1024 after start-up, but
// layouts keep the scale factors so they survive another design size.
float designScaleX();
float designScaleY();
// Mean of the two: the scale of buttons and tool icons.
float buttonScale();

// Adds a sprite of `artwork` at a design point with the design scale,
// named after the field that will point to it.
kel::Sprite* addDesignSprite(kel::Node* parent, const std::string& field, const std::string& artwork,
                             kel::Vec2 designPoint, int z = 0);

}  // namespace kelmora
