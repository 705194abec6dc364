/*
 * Keeps the installed navigator and uses it to turn a requested screen into a scene change.
 */
#include "game/core/navigation.h"

#include "engine/log.h"

namespace kelmora {
namespace {
Navigator* g_navigator = nullptr;
}

void installNavigator(Navigator* navigator) { g_navigator = navigator; }

void goTo(Screen screen, kel::Transition transition, float seconds) {
    if (!g_navigator) {
        kel::log("no navigator installed: screen %s not opened", screen.entry);
        return;
    }
    // The scene is made before the director is touched, so a failure leaves the running screen as
    // it was.
    auto scene = g_navigator->makeScene(screen);
    if (!scene) {
        kel::log("screen %s could not be made: staying on this one", screen.entry);
        return;
    }
    kel::Director::instance().replaceScene(std::move(scene), transition, seconds);
}

}  // namespace kelmora
