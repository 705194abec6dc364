// Bad assets become placeholders, particle descriptions load, audio ids.
#include <malloc.h>

#include "engine_fixture.h"

using namespace kel;

// Covers how the engine stands in for missing, damaged or out-of-range input, and how long it
// keeps what it loaded. The fixture gives a test an empty log list, a cleared image cache and a
// fixed random seed, so exact log counts can be asserted. Particle tests hang an effect on a
// running layer and advance it in ticks of 1/60 s. Audio tests put a recording backend behind the
// shared facade and compare the calls that reach it, in order.
class AssetsTest : public EngineTest {};

TEST_F(AssetsTest, MissingOrBrokenImageIsLoggedOnceAndDrawnAsAPlaceholder) {
    for (const char* file : {"no_such_image.png", "truncated.png"}) {
        auto a = Sprite::create(file);
        // Asking a second time checks that both sprites share one image and that the repeat adds
        // no log line; the count of two below depends on it.
        auto b = Sprite::create(file);
        EXPECT_TRUE(a->image()->placeholder) << file;
        EXPECT_EQ(a->contentSize(), (Size{64, 64})) << file << ": hit tests need a fixed size";
        EXPECT_EQ(b->image(), a->image());
    }
    // ASSERT rather than EXPECT, because the next lines index logs[0] and logs[1], which must
    // exist.
    ASSERT_EQ(logs.size(), 2u) << "one line per file, however often it is asked for";
    EXPECT_NE(logs[0].find("no_such_image.png"), std::string::npos);
    EXPECT_NE(logs[1].find("truncated.png"), std::string::npos);
}

TEST_F(AssetsTest, RealImageHasItsTrueSize) {
    auto s = Sprite::create("box_40x20.png");
    EXPECT_FALSE(s->image()->placeholder);
    EXPECT_EQ(s->contentSize(), (Size{40, 20}));
    EXPECT_TRUE(logs.empty());
}

TEST_F(AssetsTest, NamesThatLeaveTheAssetFolderAreRefused) {
    EXPECT_FALSE(readAsset("../fixtures/box_40x20.png"));
    EXPECT_FALSE(readAsset("/etc/passwd"));
    // A plain name must still load, otherwise a readAsset that refused everything would pass the
    // two checks above.
    EXPECT_TRUE(readAsset("box_40x20.png"));
}

class ParticlesTest : public EngineTest {};

TEST_F(ParticlesTest, GravityEmitterEmitsUpToItsMaximumAndEndsAfterItsDuration) {
    Layer* layer = runLayer();
    auto* ps = layer->addChild(ParticleSystem::create("gravity.plist"));
    // The last check needs this: the effect detaches itself once it has finished, so ps must not
    // be used after the 120 frames below.
    ps->setAutoRemoveOnFinish(true);
    EXPECT_EQ(ps->texture()->name, "box_40x20.png");
    EXPECT_TRUE(ps->additiveBlend());
    // 30 ticks of 1/60 s reach 0.5 s, the end of emission, before particles that live 1 s begin to
    // die, so the count is near its peak.
    frames(30);
    EXPECT_GT(ps->particles().size(), 10u);
    EXPECT_LE(ps->particles().size(), 50u);
    // Two more seconds bring the total to 2.5 s; the last particles, born at about 0.5 s, are gone
    // by about 1.5 s.
    frames(120);  // emitting stopped at 0.5 s, particles live 1 s
    EXPECT_TRUE(layer->sortedChildren().empty()) << "a finished effect removes itself when asked to";
}

TEST_F(ParticlesTest, RadialEmitterUsesItsEmbeddedTexture) {
    Layer* layer = runLayer();
    auto* ps = layer->addChild(ParticleSystem::create("radial_embedded.plist"));
    ASSERT_NE(ps->texture(), nullptr);
    // A placeholder is a non-null texture too, so the check above does not prove that the embedded
    // image was decoded; this flag and the width of 8 do.
    EXPECT_FALSE(ps->texture()->placeholder);
    EXPECT_EQ(ps->texture()->width, 8);
    frames(60);
    // Without this the loop below would pass on an empty list.
    ASSERT_FALSE(ps->particles().empty());
    // Measured from (0, 0): a particle at (60, 50) is about 78.1 away and passes, one at (60, 60)
    // is about 84.9 away and fails.
    for (auto& p : ps->particles()) EXPECT_LE(std::hypot(p.pos.x, p.pos.y), 81.0f);
    EXPECT_TRUE(logs.empty());
}

TEST_F(ParticlesTest, MalformedOrMissingDescriptionGivesAnEmptyEffectAndOneLogLine) {
    Layer* layer = runLayer();
    for (const char* file : {"broken.plist", "missing.plist"}) {
        // A failed load must still give an object that can be added to a layer and ticked, and
        // ticking it must not add to the two log lines.
        auto* ps = layer->addChild(ParticleSystem::create(file));
        frames(30);
        EXPECT_TRUE(ps->particles().empty()) << file;
    }
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_NE(logs[0].find("broken.plist"), std::string::npos);
    EXPECT_NE(logs[1].find("missing.plist"), std::string::npos);
}

TEST_F(ParticlesTest, UndecodableEmbeddedTextureFallsBackToAPlaceholder) {
    Layer* layer = runLayer();
    auto* ps = layer->addChild(ParticleSystem::create("bad_texture.plist"));
    ASSERT_NE(ps->texture(), nullptr);
    EXPECT_TRUE(ps->texture()->placeholder);
    frames(10);
    EXPECT_FALSE(logs.empty());
}

TEST_F(ParticlesTest, WholeNumberKeysOutOfRangeAreClampedNotWrapped) {
    // Values far beyond what an int holds: clamped into each key's range
    // (a bare conversion of such a float is undefined).
    std::string error;
    auto bytes = readAsset("out_of_range.plist");
    ASSERT_TRUE(bytes);
    // Parsing without building an effect lets the clamped fields be read directly; the error text
    // ends up in the failure message.
    auto c = parseParticleDescription(*bytes, &error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->maxParticles, 10000) << "1e20 particles asked for: the reader's cap";
    EXPECT_EQ(c->emitterType, 0) << "below the gravity emitter's code";
    EXPECT_GE(c->blendSrc, 0);
    EXPECT_GE(c->blendDst, 0);
    // The clamped blend factors must not happen to form the pair that counts as additive.
    EXPECT_FALSE(ParticleSystem::createWithConfig(*c, "out_of_range.plist")->additiveBlend());
}

namespace {
// Keeps effect calls as text in order of arrival; music and volume calls leave no entry, so
// expected lists need not mention them.
struct CountingAudio : AudioBackend {
    std::vector<std::string> calls;
    void playMusic(const std::string&, bool, bool) override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void setMusicVolume(float) override {}
    void playEffect(unsigned id, const std::string& f, bool, float, float, float, bool exists) override {
        // Id 1 with an absent file gives "play 1 nothing.mp3 (missing)". The loop flag and the
        // three floats are not recorded.
        calls.push_back("play " + std::to_string(id) + " " + f + (exists ? "" : " (missing)"));
    }
    void stopEffect(unsigned id) override { calls.push_back("stop " + std::to_string(id)); }
    void stopAllEffects() override { calls.push_back("stop all"); }
    void setEffectsVolume(float) override {}
    void pauseAllEffects() override { calls.push_back("pause all"); }
    void resumeAllEffects() override { calls.push_back("resume all"); }
};
}  // namespace

// The audio facade on a backend that writes down what it is asked.
class AudioTest : public AssetsTest {
protected:
    void SetUp() override {
        AssetsTest::SetUp();
        // The facade is shared by the whole process and the tests expect ids that count from 1, so
        // ids issued earlier have to be forgotten.
        audio.reset();
        audio.setBackend(&backend);
    }
    void TearDown() override {
        // The backend is a member of this fixture and dies with it, while the facade lives on, so
        // the pointer is taken back first.
        audio.setBackend(nullptr);
        AssetsTest::TearDown();
    }
    CountingAudio backend;
    Audio& audio = Audio::instance();
};

TEST_F(AudioTest, EffectIdsAreUniqueAndStoppingZeroOrUnknownDoesNothing) {
    // A missing file still gets an id and still reaches the backend, flagged as missing.
    unsigned a = audio.playEffect("nothing.mp3");
    unsigned b = audio.playEffect("nothing.mp3");
    audio.stopEffect(0);
    audio.stopEffect(999);
    audio.stopEffect(a);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(backend.calls, (std::vector<std::string>{"play 1 nothing.mp3 (missing)", "play 2 nothing.mp3 (missing)",
                                                       "stop 1"}));
    EXPECT_EQ(logs.size(), 1u) << "a missing sound is logged once";
}

TEST_F(AudioTest, EffectIdBookkeepingDoesNotGrowWithTheEffectsPlayed) {
    // A long session plays effects for hours; what the facade keeps to tell
    // issued ids from unknown ones must not grow with each one.
    audio.setBackend(nullptr);  // the backend's own record would grow
    size_t before = mallinfo2().uordblks;
    unsigned last = 0;
    for (int i = 0; i < 200000; ++i) last = audio.playEffect("nothing.mp3");
    // Taking the smaller value keeps the unsigned subtraction from wrapping: with 1000 before and
    // 900 now it gives 900 - 900 = 0.
    size_t grown = mallinfo2().uordblks - std::min(before, mallinfo2().uordblks);
    // 256 KiB over 200000 effects is about 1.3 bytes per effect, so storing even a four-byte id
    // for each would fail.
    EXPECT_LT(grown, 256u << 10) << "200000 effects grew the heap by " << grown << " bytes";
    audio.setBackend(&backend);
    audio.stopEffect(last);
    audio.stopEffect(1);
    audio.stopEffect(last + 1);
    EXPECT_EQ(backend.calls, (std::vector<std::string>{"stop " + std::to_string(last), "stop 1"}))
        << "every id handed out still stops, one never handed out does not";
}

// Scenes ask whether a loop they started still plays before they stop it,
// so that leaving or re-starting a tool sound stops only what sounds.
TEST_F(AudioTest, ALoopPlaysUntilStoppedByIdOrWithAllAndPausingReachesTheBackend) {
    unsigned once = audio.playEffect("nothing.mp3");
    unsigned a = audio.playEffect("nothing.mp3", true);
    unsigned b = audio.playEffect("nothing.mp3", true);
    EXPECT_FALSE(audio.isLoopPlaying(once)) << "an effect played once is no loop";
    EXPECT_FALSE(audio.isLoopPlaying(0));
    EXPECT_TRUE(audio.isLoopPlaying(a));
    audio.stopEffect(a);
    EXPECT_FALSE(audio.isLoopPlaying(a));
    EXPECT_TRUE(audio.isLoopPlaying(b));
    audio.pauseAllEffects();
    EXPECT_TRUE(audio.isLoopPlaying(b)) << "a paused loop still plays on return";
    audio.resumeAllEffects();
    audio.stopAllEffects();
    EXPECT_FALSE(audio.isLoopPlaying(b));
    // Skips the three play entries. The loop a got id 2 because the single effect took id 1, hence
    // "stop 2".
    std::vector<std::string> tail(backend.calls.end() - 4, backend.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"stop 2", "pause all", "resume all", "stop all"}));
}

// The files the game names as spoken lines reach the backend as voices (which
// it hears whole); the same file asked to loop, or at another pitch, is an
// effect, and so is every other file. A backend that plays voices as effects
// (the trace recorder) sees them as before.
TEST_F(AudioTest, SpokenLinesReachTheBackendAsVoicesAndEverythingElseAsEffects) {
    struct VoiceAudio : CountingAudio {
        void playVoice(unsigned id, const std::string& f, float, float, bool) override {
            calls.push_back("voice " + std::to_string(id) + " " + f);
        }
    } voices;
    audio.setBackend(&voices);
    audio.setVoices({"nice.mp3", "Girl.m4a"});
    audio.playEffect("nice.mp3");
    audio.playEffect("Girl.m4a", false, 1.0f, 0.5f, 0.8f);
    audio.playEffect("nice.mp3", true);
    audio.playEffect("nice.mp3", false, 1.5f);
    audio.playEffect("spa_glitter.mp3");
    EXPECT_EQ(voices.calls, (std::vector<std::string>{"voice 1 nice.mp3", "voice 2 Girl.m4a", "play 3 nice.mp3 (missing)",
                                                      "play 4 nice.mp3 (missing)", "play 5 spa_glitter.mp3 (missing)"}));
    audio.setBackend(&backend);
    audio.playEffect("nice.mp3");
    EXPECT_EQ(backend.calls, (std::vector<std::string>{"play 6 nice.mp3 (missing)"}))
        << "a backend without voices of its own plays one as an effect";
    audio.reset();
    EXPECT_FALSE(audio.isVoice("nice.mp3")) << "a reset forgets the voices";
}

TEST_F(AssetsTest, ImagesNoRunningSceneUsesAreReleasedWhenTheSceneGoes) {
    auto sceneWith = [](const char* file) {
        auto scene = Scene::create();
        scene->addChild(std::make_unique<Layer>())->addChild(Sprite::create(file));
        return scene;
    };
    auto& cache = ImageCache::instance();
    cache.setIdleBudget(0);  // keep nothing that is not in use
    auto& director = Director::instance();
    director.runWithScene(sceneWith("box_40x20.png"));
    // An animation holds its frames from the start, so they are decoded
    // before it runs and kept while it exists.
    director.runningScene()->runAction(repeatForever(animate({"frame_30x30.png"}, 0.1)));
    director.replaceScene(sceneWith("frame_30x30.png"), Transition::Fade, 0.5f);
    director.applyPendingSceneChange();
    EXPECT_TRUE(cache.contains("box_40x20.png")) << "both scenes live during the transition";
    // 30 ticks make up the 0.5 s fade; the extra one leaves room for rounding.
    frames(31);
    EXPECT_FALSE(cache.contains("box_40x20.png")) << "released with the scene that used it";
    EXPECT_TRUE(cache.contains("frame_30x30.png"));
    // The cache is shared by the process, so a budget of 0 left behind could change later tests;
    // 16u << 20 is 16 MiB.
    cache.setIdleBudget(16u << 20);
}
