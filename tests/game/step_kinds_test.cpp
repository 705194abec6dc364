// The frame plays a rub step and a spot step from the table alone: a small
// surgery defined here (not one of the game's) with its own rub count,
// opacity step and spots, played in-process on the headless backend. A new
// tool of either kind is a table entry; the frame must honour its numbers
// and keep the progress record and the sprites in step.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/director.h"
#include "game/surgery/surgery_scene.h"
#include "sim/game_run.h"

namespace {
using namespace kelmora;

Setting_Playarea* fixturePanel = nullptr;

// Two tools: a cotton rubbed 3 times at 60 a rub, then buds that treat
// three spots; the buds end the surgery.
class StepFixture : public SurgeryScene<StepFixture> {
public:
    static const SurgeryTable<StepFixture>& table() {
        using S = StepFixture;
        static const SurgeryTable<S> t{
            .className = "StepFixture",
            .panelGlobal = &fixturePanel,
            .backgroundArtwork = "Eye_surgery_Zoom_I-Pad-Size.png",
            .tools = {
                {.icon = &S::cottonIcon,
                 .held = &S::cottonInUse,
                 .target = &S::rubbed,
                 .kind = StepKind::Rub,
                 .rub = {.progress = &S::rubs,
                         .rubsNeeded = 3,
                         .opacityPerRub = 60,
                         .loopSound = "towel_playing.mp3",
                         .loopSlot = &S::rubLoop},
                 .end = {.burst = burstAtOnce()}},
                {.icon = &S::budsIcon,
                 .held = &S::budInUse,
                 .kind = StepKind::Spots,
                 .spots = {.spots = &S::spots,
                           .pointers = &S::pointers,
                           .progress = &S::spotProgress,
                           .becomes = 1,
                           .artwork = "Face_View_Tube_Spot-for-Remove.png",
                           .sound = "pimple_Touch.mp3"},
                 .end = {.burst = burstAtOnce()}},
            },
        };
        return t;
    }

    void create_Character() {
        addTargetMarker(this, {100, 900}, 0);
        rubbed = addSprite(this, "rubbed", "Eye_surgery_Zoom_Eye-Medicine-Applie.png", kRubAt);
        rubbed->setOpacity(0);
        addHintSprite(kRubAt);
        for (size_t i = 0; i < kSpotCount; ++i) {
            spots[i] = addSprite(this, "spot", "FaceView_char_Pimple.png", kSpotAt[i]);
            pointers[i] = addSprite(this, "pointer", "Surgery_hint.png", kSpotAt[i]);
            pointers[i]->setVisible(false);
        }
    }

    void create_tool() {
        makeToolPanel();
        addToolProbe(this, {1200, 481});
        cottonIcon = addToolIcon("cottonIcon", "Eye_surgery_Zoom_Cotton-Use.png", 768, 133);
        cottonInUse = addSprite(this, "cottonInUse", "Eye_surgery_Zoom_Cotton-Use.png", {1200, 481});
        budsIcon = addToolIcon("budsIcon", "Face_View_Buds-box.png", 768, 400);
        budInUse = addSprite(this, "budInUse", "Face_View_Bud-Use.png", {1200, 481});
    }

    // The screen point at the middle of an icon of the tray as it is drawn.
    kel::Vec2 screenPointOf(kel::Sprite* icon) const {
        return icon->convertToWorldSpace({icon->contentSize().width / 2, icon->contentSize().height / 2});
    }

    static constexpr kel::Vec2 kRubAt{384, 600};
    static constexpr kel::Vec2 kSpotAt[kSpotCount] = {{200, 500}, {384, 450}, {560, 500}};

    kel::Sprite* rubbed = nullptr;
    SpotSprites spots{};
    SpotSprites pointers{};
    kel::Sprite* cottonIcon = nullptr;
    kel::Sprite* cottonInUse = nullptr;
    kel::Sprite* budsIcon = nullptr;
    kel::Sprite* budInUse = nullptr;
    RubProgress rubs;
    SpotProgress spotProgress;
    unsigned rubLoop = 0;
};

class StepKinds : public ::testing::Test {
protected:
    void SetUp() override {
        sim::Options options;
        options.assets = KELMORA_PACK;
        options.firstScene = "Eye_SurgeryView_ZOOM";
        run_ = std::make_unique<sim::GameRun>(options, traceOut_);
        auto scene = kel::Scene::create();
        scene_ = scene->addChild(StepFixture::create());
        kel::Director::instance().replaceScene(std::move(scene));
        run_->frames(150);  // the tray has slid in, the cotton is offered
    }

    void pickUp(kel::Sprite* icon) {
        kel::Vec2 at = scene_->screenPointOf(icon);
        run_->down(at.x, at.y);
        run_->frame();
    }
    void moveTo(kel::Vec2 at) {
        run_->move(at.x, at.y);
        run_->frame();
    }
    size_t timesHeard(const std::string& file) const {
        const std::string text = traceOut_.str(), needle = "\"file\":\"" + file + "\"";
        size_t n = 0;
        for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
        return n;
    }

    std::ostringstream traceOut_;
    std::unique_ptr<sim::GameRun> run_;
    StepFixture* scene_ = nullptr;
};

TEST_F(StepKinds, ARubStepCountsItsOwnRubsAtItsOwnOpacityStepThenCompletes) {
    pickUp(scene_->cottonIcon);
    ASSERT_EQ(scene_->selectedTool(), 1);
    moveTo({740, 980});  // off the target: no rub
    EXPECT_EQ(scene_->rubs.rubs, 0);
    for (int rub = 1; rub <= 3; ++rub) {
        moveTo(StepFixture::kRubAt);
        EXPECT_EQ(scene_->rubs.rubs, rub);
        EXPECT_EQ(scene_->rubbed->opacity(), 60 * rub);
    }
    EXPECT_EQ(timesHeard("towel_playing.mp3"), 1u) << "the loop starts with the first rub only";
    EXPECT_EQ(scene_->toolSession.phase(), ToolPhase::Held);

    // The contact after the last rub shows it whole and offers the next tool.
    moveTo(StepFixture::kRubAt);
    EXPECT_EQ(scene_->rubbed->opacity(), 255);
    EXPECT_EQ(scene_->rubs.rubs, 3);
    EXPECT_FALSE(kel::Audio::instance().isLoopPlaying(scene_->rubLoop));
    EXPECT_EQ(scene_->budsIcon->opacity(), 255);
    EXPECT_EQ(scene_->cottonIcon->opacity(), 150);
    EXPECT_TRUE(scene_->toolSession.isOffered(scene_->budsIcon));
    EXPECT_FALSE(scene_->toolSession.isOffered(scene_->cottonIcon));
}

TEST_F(StepKinds, PuttingTheRubbingToolAwaySilencesItAndTheNextRubStartsItAgain) {
    pickUp(scene_->cottonIcon);
    moveTo(StepFixture::kRubAt);
    ASSERT_TRUE(kel::Audio::instance().isLoopPlaying(scene_->rubLoop));
    run_->up(StepFixture::kRubAt.x, StepFixture::kRubAt.y);
    run_->frame();
    EXPECT_FALSE(kel::Audio::instance().isLoopPlaying(scene_->rubLoop));
    EXPECT_EQ(scene_->rubbed->opacity(), 60) << "the rubs done so far stay";

    pickUp(scene_->cottonIcon);
    moveTo(StepFixture::kRubAt);
    EXPECT_EQ(scene_->rubs.rubs, 2);
    EXPECT_EQ(scene_->rubbed->opacity(), 120);
    EXPECT_EQ(timesHeard("towel_playing.mp3"), 2u);
}

TEST_F(StepKinds, ASpotStepTreatsEachSpotOnceShowsItsStageAndEndsWithTheLast) {
    // Rub the cotton step through to reach the buds.
    pickUp(scene_->cottonIcon);
    for (int i = 0; i < 4; ++i) moveTo(StepFixture::kRubAt);
    run_->up(StepFixture::kRubAt.x, StepFixture::kRubAt.y);
    run_->frames(80);  // the completion's input pause ends
    pickUp(scene_->budsIcon);
    ASSERT_EQ(scene_->selectedTool(), 2);
    for (kel::Sprite* pointer : scene_->pointers) EXPECT_TRUE(pointer->isVisible());

    // The probe sits on the finger: the middle spot first, then again.
    moveTo(StepFixture::kSpotAt[1]);
    EXPECT_EQ(scene_->spotProgress.stages[1], 1);
    EXPECT_EQ(scene_->spots[1]->opacity(), 254);
    EXPECT_FALSE(scene_->pointers[1]->isVisible());
    EXPECT_TRUE(scene_->pointers[0]->isVisible());
    moveTo(StepFixture::kSpotAt[1]);
    EXPECT_EQ(scene_->spotProgress.stages[1], 1) << "a treated spot is not treated again";
    EXPECT_EQ(timesHeard("pimple_Touch.mp3"), 1u);

    moveTo(StepFixture::kSpotAt[0]);
    EXPECT_NE(scene_->toolSession.phase(), ToolPhase::Done);
    moveTo(StepFixture::kSpotAt[2]);
    for (kel::Sprite* spot : scene_->spots) EXPECT_EQ(spot->opacity(), 254);
    EXPECT_EQ(timesHeard("pimple_Touch.mp3"), 3u);
    EXPECT_EQ(scene_->toolSession.phase(), ToolPhase::Done);
    EXPECT_TRUE(fixturePanel && fixturePanel->isPanelOpen) << "the last step opens the settings panel";
}

}  // namespace
