#pragma once
// Every screen by its class name, so QA and tests can start on any of them,
// and the game's screens can lead to one another by that name.
#include <memory>
#include <string>
#include <vector>

#include "engine/layer.h"
#include "game/core/navigation.h"

namespace kelmora {

class AppDelegate;

// Null for a name no screen has.
std::unique_ptr<kel::Scene> createScreenByName(const std::string& className);
std::vector<std::string> screenNames();
// The screens a screen's definition leads to (its close-up, the surgeries
// of the selection screen, the way back); empty for a name no screen has.
std::vector<Screen> screensNamedBy(const std::string& className);
// The navigator the game's screens move through: makes each screen from
// this registry. Each launch owns one (app_delegate.cpp).
std::unique_ptr<Navigator> makeScreenNavigator();
// Makes the app's launch open the screen of that class name (empty: its own
// first screen, the title). A name no screen has starts on no scene at all:
// check it against screenNames() first.
void startOnScreen(AppDelegate& app, const std::string& className);

}  // namespace kelmora
