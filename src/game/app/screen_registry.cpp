/*
 * Maps class names to screens through one constant table that find() searches from the top.
 * createScreenByName() and screensNamedBy() look a name up and call the function stored in its
 * entry, and RegistryNavigator sends the game's own moves through the same lookup. A name absent
 * from the table gives null or an empty list, so the strings here must match the ones screens put
 * in Screen::entry.
 */
#include "game/app/screen_registry.h"

#include <algorithm>

#include "game/app/app_delegate.h"

#include "game/screens/Level_Screen.h"
#include "game/screens/Main_Screen.h"
#include "game/screens/Sticker_Book.h"
#include "game/surgery/eye/Eye_SurgeryView.h"
#include "game/surgery/eye/Eye_SurgeryView_ZOOM.h"
#include "game/surgery/face/Face_SurgeryView.h"
#include "game/surgery/lips/Lips_SurgeryView.h"
#include "game/surgery/lips/Lips_SurgeryView_ZOOM.h"

namespace kelmora {
namespace {
struct Entry {
    const char* className;
    std::unique_ptr<kel::Scene> (*factory)();
    std::vector<Screen> (*screensNamed)();
};

// A screen class C: its scene factory and the screens it leads to.
template <class C>
constexpr Entry entry(const char* className) {
    // Taking both addresses makes the build fail for a class that lacks a static createScene() or
    // screensNamed() with the signature Entry expects.
    return {className, &C::createScene, &C::screensNamed};
}

// One line a screen. screenNames() lists them sorted by class name.
const Entry kScreens[] = {
    entry<Main_Screen>("Main_Screen"),
    entry<Level_Screen>("Level_Screen"),
    entry<Sticker_Book>("Sticker_Book"),
    entry<Eye_SurgeryView>("Eye_SurgeryView"),
    entry<Eye_SurgeryView_ZOOM>("Eye_SurgeryView_ZOOM"),
    entry<Face_SurgeryView>("Face_SurgeryView"),
    entry<Lips_SurgeryView>("Lips_SurgeryView"),
    entry<Lips_SurgeryView_ZOOM>("Lips_SurgeryView_ZOOM"),
};

const Entry* find(const std::string& className) {
    for (const Entry& e : kScreens)
        if (className == e.className) return &e;
    return nullptr;
}

class RegistryNavigator : public Navigator {
public:
    std::unique_ptr<kel::Scene> makeScene(Screen screen) override { return createScreenByName(screen.entry); }
};
}  // namespace

std::unique_ptr<kel::Scene> createScreenByName(const std::string& className) {
    const Entry* e = find(className);
    return e ? e->factory() : nullptr;
}

std::vector<std::string> screenNames() {
    std::vector<std::string> names;
    for (const Entry& e : kScreens) names.push_back(e.className);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<Screen> screensNamedBy(const std::string& className) {
    const Entry* e = find(className);
    return e ? e->screensNamed() : std::vector<Screen>{};
}

std::unique_ptr<Navigator> makeScreenNavigator() { return std::make_unique<RegistryNavigator>(); }

void startOnScreen(AppDelegate& app, const std::string& className) {
    // The null factory clears an earlier override. Otherwise the name is captured by value, since
    // the factory runs later, in applicationDidFinishLaunching(), when the caller's string may be
    // gone.
    if (className.empty()) app.setFirstSceneOverride(nullptr);
    else app.setFirstSceneOverride([className] { return createScreenByName(className); });
}

}  // namespace kelmora
