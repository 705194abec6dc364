#include "game/core/screen_edges.h"

#include <algorithm>
#include <map>

#include "engine/director.h"

namespace kelmora {

std::string backdropBehind(const std::string& background) {
    static const std::map<std::string, std::string> kBackdrops = {
        {"Main_ScreenBG_I Pad_Size.png", "backdrop_title.png"},
        {"Level_Screen_Background.png", "backdrop_playroom.png"},
        {"Eye_surgery_BG_I-Pad-Size.png", "backdrop_treatment_room.png"},
        {"Eye_surgery_Zoom_I-Pad-Size.png", "backdrop_eye_close_up.png"},
        {"Lips_ZoomView_I-Pad-Size.png", "backdrop_lips_close_up.png"},
    };
    auto it = kBackdrops.find(background);
    if (it != kBackdrops.end()) return it->second;
    // A later patient's copy of a background ("..._2.png") has the same copy of its backdrop.
    const size_t mark = background.rfind('_'), dot = background.rfind('.');
    if (mark == std::string::npos || dot == std::string::npos || dot != mark + 2 ||
        background[mark + 1] < '1' || background[mark + 1] > '9')
        return std::string();
    it = kBackdrops.find(background.substr(0, mark) + background.substr(dot));
    if (it == kBackdrops.end()) return std::string();
    const std::string& base = it->second;
    return base.substr(0, base.rfind('.')) + background.substr(mark, 2) + base.substr(base.rfind('.'));
}

float topEdgeLift(float layerScaleY) {
    const kel::Director& director = kel::Director::instance();
    // With a window height of 1024, a safe area top at 1104 and a layer scale of 0.8, 80 beyond
    // becomes 100 layer points.
    const float beyond = director.safeArea().maxY() - director.winSize().height;
    return layerScaleY > 0 ? std::max(0.0f, beyond) / layerScaleY : 0;
}

float bottomEdgeDrop(float layerScaleY, float clearance) {
    const float extra = std::max(0.0f, -kel::Director::instance().safeArea().minY());
    // The clearance closes faster than the extra space grows: a tablet shows
    // only some 40 points below the frame, and its tray would float 130 up.
    constexpr float kClosing = 4;
    return layerScaleY > 0 ? -(extra + std::min(kClosing * extra, std::max(0.0f, clearance))) / layerScaleY : 0;
}

}  // namespace kelmora
