// The template backend, the starting point of every new port: the shared
// loop runs on it, and each call it cannot answer says so once, by name.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/log.h"
#include "platform/fake_platform.h"
#include "platform/game_loop.h"
#include "platform/template/template_platform.h"

namespace {

class TemplatePlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        kel::Director::instance().reset();
        kel::EventDispatcher::instance().reset();
        kel::setPlatformLogSink([this](const std::string& tag, const std::string& text) { lines[tag + ": " + text]++; });
    }
    void TearDown() override {
        kel::setPlatformLogSink(nullptr);
        kel::Director::instance().reset();
        kel::EventDispatcher::instance().reset();
    }
    std::map<std::string, int> lines;  // each platform log line and how often it came
};

TEST_F(TemplatePlatformTest, EachUnsupportedCallWarnsOnceByNameAndTheLoopStillRuns) {
    kel::templ::TemplatePlatform platform;
    EmptyGame game;
    {
        kel::GameLoop loop(platform, game);
        loop.launch();
        double t = platform.nowSeconds();
        for (int i = 0; i < 30; ++i) {
            ASSERT_TRUE(platform.pumpEvents(loop));
            loop.frame(t += kel::GameLoop::kStep);
        }
        EXPECT_EQ(game.layer->steps, 30) << "the loop did not step the game on the template backend";
        // The calls the loop never makes without a renderer, made twice by hand.
        for (int i = 0; i < 2; ++i) platform.present();
    }
    const char* unsupported[] = {"surfaceSize", "renderer", "present", "pumpEvents", "audio", "hostServices"};
    for (const char* call : unsupported) {
        std::string line = std::string("template: ") + call + " is not supported on this platform";
        EXPECT_EQ(lines[line], 1) << "'" << line << "' was not logged exactly once";
    }
    // The clock, the waits and the asset folder are real answers: no warning.
    EXPECT_EQ(lines.size(), std::size(unsupported)) << "a supported call warned, or a warning has another text";
}

}  // namespace
