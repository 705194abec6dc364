#include "game/app/screen_registry.h"

#include "game/app/AppDelegate.h"

#include <map>

#include "game/screens/Level_Screen.h"
#include "game/screens/Main_Screen.h"
#include "game/surgery/surgery_scenes.h"

namespace kelmora {
namespace {
using Factory = std::unique_ptr<kel::Scene> (*)();

const std::map<std::string, Factory>& registry() {
    static const std::map<std::string, Factory> screens = {
        {"Main_Screen", &Main_Screen::createScene},
        {"Level_Screen", &Level_Screen::createScene},
        {"Eye_SurgeryView", &Eye_SurgeryView::createScene},
        {"Eye_SurgeryView_ZOOM", &Eye_SurgeryView_ZOOM::createScene},
        {"Face_SurgeryView", &Face_SurgeryView::createScene},
        {"Lips_SurgeryView", &Lips_SurgeryView::createScene},
        {"Lips_SurgeryView_ZOOM", &Lips_SurgeryView_ZOOM::createScene},
    };
    return screens;
}
}  // namespace

std::unique_ptr<kel::Scene> createScreenByName(const std::string& className) {
    auto it = registry().find(className);
    return it == registry().end() ? nullptr : it->second();
}

std::vector<std::string> screenNames() {
    std::vector<std::string> names;
    for (auto& [name, factory] : registry()) names.push_back(name);
    return names;
}

void startOnScreen(AppDelegate& app, const std::string& className) {
    if (className.empty()) app.setFirstSceneOverride(nullptr);
    else app.setFirstSceneOverride([className] { return createScreenByName(className); });
}

}  // namespace kelmora
