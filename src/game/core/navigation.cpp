/*
 * Opens a screen by having the launch's navigator make its scene and handing that to the director
 * to replace the running one.
 */
#include "game/core/navigation.h"

#include "engine/log.h"
#include "game/core/game_launch.h"

namespace kelmora {

void installNavigator(Navigator* navigator) { currentLaunch().navigator = navigator; }

void goTo(Screen screen, kel::Transition transition, float seconds) {
    Navigator* navigator = currentLaunch().navigator;
    if (!navigator) {
        kel::log("no navigator installed: screen %s not opened", screen.entry);
        return;
    }
    // Made before the director is touched, so a failure leaves the running scene as it was.
    auto scene = navigator->makeScene(screen);
    if (!scene) {
        kel::log("screen %s could not be made: staying on this one", screen.entry);
        return;
    }
    kel::Director::instance().replaceScene(std::move(scene), transition, seconds);
}

}  // namespace kelmora
