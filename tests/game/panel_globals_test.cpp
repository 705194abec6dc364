// The settings-panel globals of the title and surgery screens point to a
// live panel or to nothing: once a screen has gone, its global is clear.
// Played in-process on the headless backend, since the globals are not in
// the runner's trace.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/assets.h"
#include "engine/engine_context.h"
#include "game/core/game_state.h"
#include "game/panels/Setting_Playarea.h"
#include "sim/game_run.h"

namespace {
using namespace kelmora;

struct Case {
    const char* scene;
    const void* (*global)();
    // How the player leaves the screen for the selection screen.
    void (*leave)(sim::GameRun&);
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.scene; }

void backKey(sim::GameRun& run) { run.backKey(); }
void tapPlay(sim::GameRun& run) {
    run.down(603, 321);
    run.up(603, 321);
}

const Case kCases[] = {
    {"Main_Screen", [] { return static_cast<const void*>(Mainscreen_setting); }, tapPlay},
    {"Eye_SurgeryView", [] { return static_cast<const void*>(Setting_surgery); }, backKey},
    {"Eye_SurgeryView_ZOOM", [] { return static_cast<const void*>(Setting_surgery_ZOOM); }, backKey},
    {"Face_SurgeryView", [] { return static_cast<const void*>(Setting_facesurgery); }, backKey},
    {"Lips_SurgeryView", [] { return static_cast<const void*>(Setting_Lips_surgery); }, backKey},
    {"Lips_SurgeryView_ZOOM", [] { return static_cast<const void*>(Setting_Lips_surgery_ZOOM); }, backKey},
};

class PanelGlobals : public ::testing::TestWithParam<Case> {};

TEST_P(PanelGlobals, AreClearedWhenTheirScreenGoes) {
    const Case& c = GetParam();
    std::ostringstream trace;
    sim::Options options;
    options.assets = KELMORA_PACK;
    options.firstScene = c.scene;
    sim::GameRun run(options, trace);
    run.frames(3 * 60);  // past every screen's input lock
    ASSERT_NE(c.global(), nullptr) << c.scene << " keeps its panel in its global while it runs";
    c.leave(run);
    run.frames(3 * 60);  // the transition away has ended and released the screen
    EXPECT_NE(trace.str().find("\"to\":\"Level_Screen\""), std::string::npos) << c.scene << " did not lead to the selection screen";
    EXPECT_EQ(c.global(), nullptr) << c.scene << "'s global still points to the panel of a screen that has gone";
}

// A global the game did not have before (a newer surgery's, should it want
// one) is cleared like the five once its panel goes, and only that one.
TEST(KeptPanelGlobals, AreClearedWithTheirPanelAndNoOther) {
    kel::setAssetRoot(KELMORA_PACK);
    // Static: the registry of kept globals outlives this test.
    static Setting_Playarea* first = nullptr;
    static Setting_Playarea* second = nullptr;
    auto firstPanel = Setting_Playarea::create();
    auto secondPanel = Setting_Playarea::create();
    ASSERT_NE(firstPanel, nullptr);
    ASSERT_NE(secondPanel, nullptr);
    keepSettingsPanel(&first, firstPanel.get());
    keepSettingsPanel(&second, secondPanel.get());
    keepSettingsPanel(&first, firstPanel.get());  // kept twice, still cleared once
    firstPanel.reset();
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, secondPanel.get()) << "another panel's global was cleared";
    secondPanel.reset();
    EXPECT_EQ(second, nullptr);
    kel::EngineContext::get().shutdown();
}

INSTANTIATE_TEST_SUITE_P(EveryScreenWithAPanel, PanelGlobals, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.scene); });

}  // namespace
