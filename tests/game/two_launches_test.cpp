// Two launches of the game in one process, as Android makes them when it
// keeps the process and as the browser's test page does: each launch is the
// runner's library launching the game and shutting the engine down. Nothing
// of the first reaches the second: the child's sound switch, the app and
// its navigation, the panels the game names.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/director.h"
#include "game/app/app_delegate.h"
#include "game/core/game_state.h"
#include "sim/game_run.h"
#include "testing/dump.h"

namespace {
using namespace kelmora;

sim::Options titleOptions() {
    sim::Options options;
    options.assets = KELMORA_PACK;
    return options;
}

// A node of the running screen as the dumps show it.
nlohmann::ordered_json drawn(const std::string& name) {
    const kel::Scene* scene = kel::Director::instance().runningScene();
    if (!scene) return nullptr;
    const auto dump = sim::dumpScene(*scene);
    for (const auto& node : dump["nodes"])
        if (node["name"] == name) return node;
    return nullptr;
}

// A tap in the middle of where the node is drawn.
void tapDrawn(sim::GameRun& run, const std::string& name) {
    auto node = drawn(name);
    ASSERT_FALSE(node.is_null()) << "no " << name << " on screen";
    auto& w = node["world"];
    float x = w[0].get<float>() + w[2].get<float>() / 2, y = w[1].get<float>() + w[3].get<float>() / 2;
    run.down(x, y);
    run.frame();
    run.up(x, y);
    run.frame();
}

size_t timesIn(const std::string& trace, const std::string& text) {
    size_t n = 0;
    for (size_t at = trace.find(text); at != std::string::npos; at = trace.find(text, at + 1)) ++n;
    return n;
}

TEST(TwoLaunches, SoundSwitchedOffInTheFirstIsOnAtTheStartOfTheSecond) {
    AppDelegate* firstApp = nullptr;
    {
        std::ostringstream trace;
        sim::GameRun run(titleOptions(), trace);
        firstApp = application();
        ASSERT_NE(firstApp, nullptr);
        EXPECT_EQ(nativeEntry(nullptr), firstApp) << "within a launch the entry gives the same app";
        run.frames(150);  // the title's input lock has ended
        tapDrawn(run, "soundButton");
        run.frames(30);
        ASSERT_EQ(drawn("soundButton")["image"], "MainScreen_soundof.png");
        ASSERT_FALSE(gameState().is_music_on);
        ASSERT_NE(Mainscreen_setting, nullptr);
    }  // the launch ends: the runner shuts the engine down
    EXPECT_EQ(application(), nullptr) << "the app went with its launch";
    EXPECT_EQ(Mainscreen_setting, nullptr) << "the title's panel went with its screen";

    std::ostringstream trace;
    sim::GameRun run(titleOptions(), trace);
    run.frames(150);
    EXPECT_TRUE(gameState().is_music_on);
    EXPECT_EQ(drawn("soundButton")["image"], "MainScreen_soundon.png") << "the second launch starts with sound on";
    // Back from the background the music plays again, as only with sound on.
    const size_t resumed = timesIn(trace.str(), "\"music_resume\"");
    run.background();
    run.frame();
    run.foreground();
    run.frame();
    EXPECT_EQ(timesIn(trace.str(), "\"music_resume\""), resumed + 1);
    // The second launch moves between screens through its own navigation.
    tapDrawn(run, "playButton");
    run.frames(120);
    ASSERT_NE(kel::Director::instance().runningScene(), nullptr);
    EXPECT_EQ(kel::Director::instance().runningScene()->layerName(), "Level_Screen");
}

}  // namespace
