#include "game/core/navigation.h"

#include "engine/log.h"

namespace kelmora {
namespace {
Navigator* g_navigator = nullptr;
}

void installNavigator(Navigator* navigator) { g_navigator = navigator; }

void goTo(Screen screen, kel::Transition transition, float seconds) {
    if (!g_navigator) {
        kel::log("no navigator installed: screen %d not opened", static_cast<int>(screen));
        return;
    }
    kel::Director::instance().replaceScene(g_navigator->makeScene(screen), transition, seconds);
}

}  // namespace kelmora
