// The engine context owns every process-wide thing of the engine. A host's
// settings outlive a shutdown (a second launch in the same process, as the
// browser's test hooks make, needs no new set-up); what a launch left behind
// does not.
#include "engine_fixture.h"

#include "engine/engine_context.h"

using namespace kel;

class EngineContextTest : public EngineTest {};

TEST_F(EngineContextTest, ShutdownKeepsTheHostsSettingsAndForgetsWhatTheLaunchLeft) {
    std::vector<std::string> platformLines;
    setPlatformLogSink([&](const std::string& tag, const std::string& text) { platformLines.push_back(tag + ":" + text); });
    bool viewFromFactory = false;
    GLView::setFactory([&](const std::string& name) {
        viewFromFactory = true;
        return std::make_unique<GLView>(name);
    });
    Sprite::create("no_such_image.png");
    ASSERT_EQ(logs.size(), 1u);
    runLayer();

    EngineContext::get().shutdown();

    EXPECT_EQ(Director::instance().runningScene(), nullptr) << "the scenes go with the launch";
    EXPECT_EQ(assetRoot(), KELMORA_TEST_FIXTURES) << "the asset folder is the host's setting";
    EXPECT_FALSE(Sprite::create("box_40x20.png")->image()->placeholder);
    Sprite::create("no_such_image.png");
    ASSERT_EQ(logs.size(), 2u) << "a new launch logs a missing asset again, to the sink the host installed";
    platformLog("main", "again");
    EXPECT_EQ(platformLines, std::vector<std::string>{"main:again"});
    GLView::create("Orvandel");
    EXPECT_TRUE(viewFromFactory) << "the backend's view factory is kept";

    setPlatformLogSink(nullptr);
    GLView::setFactory(nullptr);
}

TEST_F(EngineContextTest, TheGameAndTheParticlesDrawFromSeparateStreamsThatOneSeedReplays) {
    auto gameDraws = [] {
        std::vector<int> v;
        for (int i = 0; i < 8; ++i) v.push_back(Random::game().nextInt(1, 1000));
        return v;
    };
    seedAllRandom(42);
    const std::vector<int> first = gameDraws();
    seedAllRandom(42);
    for (int i = 0; i < 100; ++i) Random::particles().next32();
    EXPECT_EQ(gameDraws(), first) << "particles drawing must not move the game's stream";
    seedAllRandom(43);
    EXPECT_NE(gameDraws(), first) << "another seed, another game";
}
