#include "game/app/screen_registry.h"

#include "game/app/app_delegate.h"

#include "game/screens/Level_Screen.h"
#include "game/screens/Main_Screen.h"
#include "game/surgery/surgery_scenes.h"

namespace kelmora {
namespace {
using Factory = std::unique_ptr<kel::Scene> (*)();

struct Entry {
    const char* className;
    Screen screen;
    Factory factory;
};

// Sorted by class name: screenNames() lists them in this order.
const Entry kScreens[] = {
    {"Eye_SurgeryView", Screen::EyeSurgery, &Eye_SurgeryView::createScene},
    {"Eye_SurgeryView_ZOOM", Screen::EyeCloseUp, &Eye_SurgeryView_ZOOM::createScene},
    {"Face_SurgeryView", Screen::FaceSurgery, &Face_SurgeryView::createScene},
    {"Level_Screen", Screen::SurgerySelection, &Level_Screen::createScene},
    {"Lips_SurgeryView", Screen::LipsSurgery, &Lips_SurgeryView::createScene},
    {"Lips_SurgeryView_ZOOM", Screen::LipsCloseUp, &Lips_SurgeryView_ZOOM::createScene},
    {"Main_Screen", Screen::Title, &Main_Screen::createScene},
};

class RegistryNavigator : public Navigator {
public:
    std::unique_ptr<kel::Scene> makeScene(Screen screen) override {
        for (const Entry& e : kScreens)
            if (e.screen == screen) return e.factory();
        return nullptr;
    }
};
}  // namespace

std::unique_ptr<kel::Scene> createScreenByName(const std::string& className) {
    for (const Entry& e : kScreens)
        if (className == e.className) return e.factory();
    return nullptr;
}

std::vector<std::string> screenNames() {
    std::vector<std::string> names;
    for (const Entry& e : kScreens) names.push_back(e.className);
    return names;
}

Navigator& screenNavigator() {
    static RegistryNavigator navigator;
    return navigator;
}

void startOnScreen(AppDelegate& app, const std::string& className) {
    if (className.empty()) app.setFirstSceneOverride(nullptr);
    else app.setFirstSceneOverride([className] { return createScreenByName(className); });
}

}  // namespace kelmora
