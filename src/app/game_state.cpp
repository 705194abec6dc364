/*
 * Defines process-wide state variables, plus scale factors that map a 768 by 1024 layout onto the
 * current window size.
 */
#include "app/game_state.h"

#include "engine/director.h"

namespace kelmora {

bool isiphone5 = false;
int i5_height = 0;
bool is_music_on = true;
int setting_panel_open_mode = 0;

Setting_Playarea* Setting_surgery = nullptr;
Setting_Playarea* Setting_surgery_ZOOM = nullptr;
Setting_Playarea* Setting_facesurgery = nullptr;
Setting_Playarea* Setting_Lips_surgery = nullptr;
Setting_Playarea* Setting_Lips_surgery_ZOOM = nullptr;
Baby_setting_panel* Mainscreen_setting = nullptr;

float designScaleX() { return kel::Director::instance().winSize().width / 768.0f; }
float designScaleY() { return kel::Director::instance().winSize().height / 1024.0f; }
// Averages both axes for one uniform factor: a 1536 by 1024 window gives (2 + 1) / 2 = 1.5.
float buttonScale() { return (designScaleX() + designScaleY()) / 2.0f; }

}  // namespace kelmora
