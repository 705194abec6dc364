// Screens reach one another through the navigation interface: each screen
// it names is made by the composition root as the class the traces name,
// and a game without a navigator stays where it is instead of crashing.
#include <gtest/gtest.h>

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

struct ScreenCase {
    Screen screen;
    const char* className;
};
const ScreenCase kScreens[] = {
    {Screen::Title, "Main_Screen"},
    {Screen::SurgerySelection, "Level_Screen"},
    {Screen::EyeSurgery, "Eye_SurgeryView"},
    {Screen::EyeCloseUp, "Eye_SurgeryView_ZOOM"},
    {Screen::FaceSurgery, "Face_SurgeryView"},
    {Screen::LipsSurgery, "Lips_SurgeryView"},
    {Screen::LipsCloseUp, "Lips_SurgeryView_ZOOM"},
};

class Navigation : public ::testing::Test {
protected:
    void SetUp() override {
        kel::setAssetRoot(KELMORA_PACK);
        kel::setLogSink([this](const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override {
        installNavigator(nullptr);
        kel::EngineContext::get().shutdown();
        kel::setLogSink(nullptr);
    }
    std::vector<std::string> logs;
};

TEST_F(Navigation, EveryScreenIsMadeAsItsClass) {
    for (const ScreenCase& c : kScreens) {
        auto scene = screenNavigator().makeScene(c.screen);
        ASSERT_NE(scene, nullptr) << c.className << " has no entry in the screen registry";
        EXPECT_EQ(scene->layerName(), c.className);
    }
}

TEST_F(Navigation, GoingToAScreenReplacesTheRunningScene) {
    installNavigator(&screenNavigator());
    auto& director = kel::Director::instance();
    director.runWithScene(createScreenByName("Main_Screen"));
    goTo(Screen::SurgerySelection, kel::Transition::None, 0);
    director.tick(1.0f / 60);
    ASSERT_NE(director.runningScene(), nullptr);
    EXPECT_EQ(director.runningScene()->layerName(), "Level_Screen");
}

TEST_F(Navigation, WithoutANavigatorTheGameStaysAndSaysWhy) {
    installNavigator(nullptr);
    auto& director = kel::Director::instance();
    director.runWithScene(createScreenByName("Main_Screen"));
    logs.clear();
    goTo(Screen::SurgerySelection, kel::Transition::Fade, 0.3f);
    director.tick(1.0f / 60);
    ASSERT_NE(director.runningScene(), nullptr);
    EXPECT_EQ(director.runningScene()->layerName(), "Main_Screen");
    EXPECT_FALSE(director.inTransition());
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("no navigator"), std::string::npos) << logs[0];
}

}  // namespace
