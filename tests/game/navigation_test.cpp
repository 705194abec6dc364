// Screens reach one another through the navigation interface, by their
// registry entries: every entry is made as the class the traces name, every
// screen a definition leads to has an entry, and a game without a navigator
// or asked for a screen no entry makes stays where it is instead of crashing.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/director.h"
#include "engine/engine_context.h"
#include "engine/log.h"
#include "game/app/screen_registry.h"
#include "game/core/navigation.h"

namespace {
using namespace kelmora;

// Shared fixture: it loads the real asset pack and collects log lines in `logs`, so a test can
// check what was reported as well as which scene runs.
class Navigation : public ::testing::Test {
protected:
    void SetUp() override {
        kel::setAssetRoot(KELMORA_PACK);
        kel::setLogSink([this](const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override {
        // The tests install a raw pointer to a navigator they own locally, and that local is gone
        // once the test body ends. The pointer is therefore cleared before the engine shuts down.
        installNavigator(nullptr);
        kel::EngineContext::get().shutdown();
        // Reset last, so lines logged during shutdown still reach `logs`. The sink captures `this`
        // and must not outlive the fixture.
        kel::setLogSink(nullptr);
    }
    std::vector<std::string> logs;
};

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The screens QA, the tests and the traces start on by name.
TEST_F(Navigation, TheRegistryHoldsTheGamesScreens) {
    const std::vector<std::string> names = screenNames();
    for (const char* name : {"Main_Screen", "Level_Screen", "Eye_SurgeryView", "Eye_SurgeryView_ZOOM", "Face_SurgeryView",
                             "Lips_SurgeryView", "Lips_SurgeryView_ZOOM"})
        EXPECT_TRUE(contains(names, name)) << name << " is missing from the screen registry";
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // `adjacent_find` sees only equal neighbours, so this proves uniqueness only together with the
    // sort check above.
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "two entries share a name";
}

TEST_F(Navigation, EveryEntryIsMadeAsItsClass) {
    for (const std::string& name : screenNames()) {
        auto scene = makeScreenNavigator()->makeScene(Screen{name.c_str()});
        // Fatal, because the next line dereferences the scene; the entries after a failing one are
        // then not tried.
        ASSERT_NE(scene, nullptr) << name << " makes no scene";
        EXPECT_EQ(scene->layerName(), name) << "the entry " << name << " makes another class";
    }
}

TEST_F(Navigation, EveryScreenADefinitionLeadsToHasAnEntry) {
    const std::vector<std::string> names = screenNames();
    auto known = [&names](Screen s) { return contains(names, s.entry); };
    EXPECT_TRUE(known(Screen::Title));
    EXPECT_TRUE(known(Screen::SurgerySelection));
    for (const std::string& name : names) {
        const std::vector<Screen> leads = screensNamedBy(name);
        // An empty list would pass the loop below without checking anything, so it is ruled out
        // here.
        EXPECT_FALSE(leads.empty()) << name << " leads nowhere: the player could not leave it";
        for (Screen s : leads) EXPECT_TRUE(known(s)) << name << " leads to " << s.entry << ", which has no entry";
    }
}

// What each screen's definition names, so a close-up or a surgery that lost
// its way out shows here and not only as a dead tap in play.
TEST_F(Navigation, EachScreenLeadsWhereThePlayerGoesNext) {
    // Flattens the screens to their entry names, keeping their order, so the comparisons below fix
    // both the order and the number of exits.
    auto entries = [](const std::string& name) {
        std::vector<std::string> out;
        for (Screen s : screensNamedBy(name)) out.push_back(s.entry);
        return out;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(entries("Main_Screen"), (Names{"Level_Screen", "Sticker_Book"}));
    EXPECT_EQ(entries("Sticker_Book"), (Names{"Main_Screen", "Level_Screen"}));
    // Checked by containment only: the selection screen may list further exits, in any order,
    // without failing.
    const Names fromSelection = entries("Level_Screen");
    for (const char* to : {"Main_Screen", "Sticker_Book", "Eye_SurgeryView", "Face_SurgeryView", "Lips_SurgeryView"})
        EXPECT_TRUE(contains(fromSelection, to)) << "the selection screen does not lead to " << to;
    EXPECT_EQ(entries("Eye_SurgeryView"), (Names{"Level_Screen", "Eye_SurgeryView_ZOOM"}));
    EXPECT_EQ(entries("Eye_SurgeryView_ZOOM"), (Names{"Level_Screen"}));
    EXPECT_EQ(entries("Face_SurgeryView"), (Names{"Level_Screen"}));
    EXPECT_EQ(entries("Lips_SurgeryView"), (Names{"Level_Screen", "Lips_SurgeryView_ZOOM"}));
    EXPECT_EQ(entries("Lips_SurgeryView_ZOOM"), (Names{"Level_Screen"}));
    EXPECT_TRUE(screensNamedBy("No_Such_Screen").empty());
}

TEST_F(Navigation, GoingToAScreenReplacesTheRunningScene) {
    auto navigator = makeScreenNavigator();
    // `navigator` keeps ownership and has to stay in scope until `goTo` has run.
    installNavigator(navigator.get());
    auto& director = kel::Director::instance();
    director.runWithScene(createScreenByName("Main_Screen"));
    goTo(Screen::SurgerySelection, kel::Transition::None, 0);
    director.tick(1.0f / 60);
    ASSERT_NE(director.runningScene(), nullptr);
    EXPECT_EQ(director.runningScene()->layerName(), "Level_Screen");
}

// One way for a screen change to fail; `logged` is a fragment the single log line must contain,
// next to the requested entry's name.
struct StayCase {
    const char* what;
    bool withNavigator;
    Screen screen;
    const char* logged;
};

// GoogleTest finds this by argument-dependent lookup and prints the label instead of the struct's
// raw bytes.
void PrintTo(const StayCase& c, std::ostream* os) { *os << c.what; }

class NavigationStays : public Navigation, public ::testing::WithParamInterface<StayCase> {};

TEST_P(NavigationStays, AndSaysWhy) {
    const StayCase& c = GetParam();
    auto navigator = makeScreenNavigator();
    installNavigator(c.withNavigator ? navigator.get() : nullptr);
    auto& director = kel::Director::instance();
    director.runWithScene(createScreenByName("Main_Screen"));
    director.tick(1.0f / 60);
    // Drops whatever starting the main screen logged, so the count below covers only the refused
    // request and the tick after it.
    logs.clear();
    // The 0.3 s fade is far longer than the single 1/60 s tick that follows, so a transition
    // started by mistake would still be running when `inTransition` is checked.
    goTo(c.screen, kel::Transition::Fade, 0.3f);
    director.tick(1.0f / 60);
    ASSERT_NE(director.runningScene(), nullptr);
    EXPECT_EQ(director.runningScene()->layerName(), "Main_Screen");
    EXPECT_FALSE(director.inTransition());
    // Fatal, since the lines below index `logs[0]`.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find(c.logged), std::string::npos) << logs[0];
    EXPECT_NE(logs[0].find(c.screen.entry), std::string::npos) << "the line names no screen: " << logs[0];
}

// The first case asks for a screen that exists but installs no navigator; the second has a
// navigator but an unknown entry. `what` becomes part of the test name, so it may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    WhenNoSceneCanBeMade, NavigationStays,
    ::testing::Values(StayCase{"no_navigator", false, Screen::SurgerySelection, "no navigator"},
                      StayCase{"no_such_entry", true, Screen{"No_Such_Screen"}, "could not be made"}),
    [](const ::testing::TestParamInfo<StayCase>& info) { return std::string(info.param.what); });

}  // namespace
