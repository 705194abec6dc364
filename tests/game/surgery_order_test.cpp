// The order of a surgery is its table: a small surgery defined here, with a
// wipe, a tool that rests until pressed and a towel, played in-process in
// its rows' order and again with the rows swapped. The child sees the tools
// offered (the icon at full opacity on the tray) in the order of the rows,
// whatever they are; after the last row, whatever its kind, the surgery is
// over once: the panel opens, no tool is offered, nothing more is picked up.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/director.h"
#include "game/surgery/surgery_scene.h"
#include "sim/game_run.h"

namespace {
using namespace kelmora;

Setting_Playarea* orderPanel = nullptr;

enum class Rows { TrayOrder, Swapped };

template <Rows R>
class OrderFixture : public SurgeryScene<OrderFixture<R>> {
public:
    using S = OrderFixture;

    // The tissue wipes and leaves (the next tool comes when it has left),
    // the syringe rests until pressed, the towel is laid.
    static ToolStep<S> tissue() {
        return {.icon = &S::tissueIcon,
                .held = &S::tissueInUse,
                .onContact = &S::wipe,
                .end = {.offerWhenToolLeaves = true, .burst = burstAtOnce()}};
    }
    static ToolStep<S> syringe() {
        return {.icon = &S::syringeIcon,
                .held = &S::syringeInUse,
                .kind = StepKind::RestThenPress,
                .rest = {.placed = &S::syringePlaced, .at = {600, 300}, .press = &S::inject},
                .end = {.burst = burstAfter(1.2f)}};
    }
    static ToolStep<S> towel() {
        return {.icon = &S::towelIcon, .held = &S::towelInUse, .onContact = &S::layTowel, .end = {.hidesPointer = false}};
    }

    static const SurgeryTable<S>& table() {
        static const SurgeryTable<S> t{
            .className = "OrderFixture",
            .panelGlobal = &orderPanel,
            .backgroundArtwork = "Eye_surgery_Zoom_I-Pad-Size.png",
            .tools = R == Rows::TrayOrder ? std::vector<ToolStep<S>>{tissue(), syringe(), towel()}
                                          : std::vector<ToolStep<S>>{towel(), tissue(), syringe()},
            .onFinished = &S::finished,
        };
        return t;
    }

    void create_Character() {
        this->addTargetMarker(this, kTargetAt, 0);
        this->addHintSprite(kTargetAt);
    }

    void create_tool() {
        this->makeToolPanel();
        this->addToolProbe(this, {1200, 481});
        // Each icon stands at the same place on the tray whatever the rows.
        tissueIcon = this->addToolIcon("tissueIcon", "Eye_surgery_Tissue-Box-Penal.png", 768, 133);
        syringeIcon = this->addToolIcon("syringeIcon", "Eye_surgery_Syring_Penal.png", 768, 350);
        towelIcon = this->addToolIcon("towelIcon", "Eye_surgery_Towel-Penal.png", 768, 580);
        tissueInUse = S::addSprite(this, "tissueInUse", "Eye_surgery_Tissue-use.png", {1200, 481});
        syringeInUse = S::addSprite(this, "syringeInUse", "Eye_surgery_Syring-1_Use.png", {1200, 481});
        towelInUse = S::addSprite(this, "towelInUse", "Eye_surgery_Towel-Penal.png", {1200, 481});
    }

    void wipe() {
        tissueInUse->runAction(kel::sequence(kel::moveBy(0.5, {1200, 0}), kel::call([this] { this->toolHasLeft(); })));
    }
    void inject() { syringeInUse->setPosition(12000, 12000); }
    void layTowel() { towelInUse->setPosition(12000, 12000); }
    void finished() { ++timesFinished; }

    // The screen point at the middle of a sprite as it is drawn, on the tray
    // or on the patient.
    kel::Vec2 screenPointOf(kel::Sprite* sprite, bool /*onTray*/) const {
        return sprite->convertToWorldSpace({sprite->contentSize().width / 2, sprite->contentSize().height / 2});
    }

    // The one icon at full opacity, as the child sees it (null: none).
    kel::Sprite* offeredIcon() const {
        kel::Sprite* offered = nullptr;
        for (kel::Sprite* icon : {tissueIcon, syringeIcon, towelIcon})
            if (icon->opacity() == 255) {
                EXPECT_EQ(offered, nullptr) << "two icons at full opacity";
                offered = icon;
            }
        return offered;
    }

    static constexpr kel::Vec2 kTargetAt{384, 600};

    kel::Sprite* tissueIcon = nullptr;
    kel::Sprite* syringeIcon = nullptr;
    kel::Sprite* towelIcon = nullptr;
    kel::Sprite* tissueInUse = nullptr;
    kel::Sprite* syringeInUse = nullptr;
    kel::Sprite* towelInUse = nullptr;
    bool syringePlaced = false;
    int timesFinished = 0;
};

template <Rows R>
struct Played {
    std::vector<std::string> offered;  // the icons offered, in the order the child saw them
    OrderFixture<R>* scene = nullptr;
};

// Plays the fixture through: each time the offered icon is picked up,
// dragged onto the target, and (a resting tool) pressed where it lies.
template <Rows R>
Played<R> playThrough(sim::GameRun& run) {
    Played<R> played;
    auto scene = kel::Scene::create();
    played.scene = scene->addChild(OrderFixture<R>::create());
    kel::Director::instance().replaceScene(std::move(scene));
    run.frames(150);  // the tray has slid in
    OrderFixture<R>& s = *played.scene;
    auto touch = [&run](void (sim::GameRun::*what)(float, float), kel::Vec2 at) {
        (run.*what)(at.x, at.y);
        run.frame();
    };
    for (int step = 0; step < 4; ++step) {
        kel::Sprite* icon = s.offeredIcon();
        if (!icon) break;
        played.offered.push_back(icon->name());
        touch(&sim::GameRun::down, s.screenPointOf(icon, true));
        touch(&sim::GameRun::move, OrderFixture<R>::kTargetAt);
        touch(&sim::GameRun::up, OrderFixture<R>::kTargetAt);
        if (s.syringePlaced && icon == s.syringeIcon) {
            run.frames(80);  // the rest's input pause
            kel::Vec2 at = s.screenPointOf(s.syringeInUse, false);
            touch(&sim::GameRun::down, at);
            touch(&sim::GameRun::up, at);
        }
        run.frames(100);  // the input pause, and the tissue's leaving
    }
    return played;
}

class SurgeryOrder : public ::testing::Test {
protected:
    void SetUp() override {
        sim::Options options;
        options.assets = KELMORA_PACK;
        options.firstScene = "Eye_SurgeryView_ZOOM";
        run_ = std::make_unique<sim::GameRun>(options, traceOut_);
        orderPanel = nullptr;
    }

    template <Rows R>
    void expectOverOnce(const OrderFixture<R>& s) {
        EXPECT_EQ(s.offeredIcon(), nullptr) << "no tool is offered once the surgery is over";
        EXPECT_EQ(s.toolSession.phase(), ToolPhase::Done);
        EXPECT_EQ(s.timesFinished, 1) << "the surgery is over once";
        EXPECT_TRUE(orderPanel && orderPanel->isPanelOpen) << "the settings panel opens at the end";
    }

    std::ostringstream traceOut_;
    std::unique_ptr<sim::GameRun> run_;
};

TEST_F(SurgeryOrder, TheToolsAreOfferedInTheRowsOrderAndTheLastRowEndsTheSurgery) {
    Played<Rows::TrayOrder> played = playThrough<Rows::TrayOrder>(*run_);
    EXPECT_EQ(played.offered, (std::vector<std::string>{"tissueIcon", "syringeIcon", "towelIcon"}));
    expectOverOnce(*played.scene);
}

TEST_F(SurgeryOrder, SwappedRowsArePlayedInTheirNewOrderAndAPressCanEndTheSurgery) {
    Played<Rows::Swapped> played = playThrough<Rows::Swapped>(*run_);
    EXPECT_EQ(played.offered, (std::vector<std::string>{"towelIcon", "tissueIcon", "syringeIcon"}));
    expectOverOnce(*played.scene);
    // The tool numbers follow the rows too: the syringe, last, was tool 3.
    EXPECT_EQ(played.scene->toolSession.selectedTool(), kNoTool);
}

TEST_F(SurgeryOrder, TheNextToolWaitsUntilTheUsedOneHasLeft) {
    auto scene = kel::Scene::create();
    auto* s = scene->addChild(OrderFixture<Rows::TrayOrder>::create());
    kel::Director::instance().replaceScene(std::move(scene));
    run_->frames(150);
    kel::Vec2 at = s->screenPointOf(s->tissueIcon, true);
    run_->down(at.x, at.y);
    run_->frame();
    run_->move(OrderFixture<Rows::TrayOrder>::kTargetAt.x, OrderFixture<Rows::TrayOrder>::kTargetAt.y);
    run_->frame();
    EXPECT_EQ(s->offeredIcon(), nullptr) << "while the tissue leaves, nothing is offered";
    run_->frames(40);  // its half-second motion ends
    EXPECT_EQ(s->offeredIcon(), s->syringeIcon);
}

TEST_F(SurgeryOrder, NothingIsPickedUpOnceTheSurgeryIsOver) {
    Played<Rows::TrayOrder> played = playThrough<Rows::TrayOrder>(*run_);
    OrderFixture<Rows::TrayOrder>& s = *played.scene;
    ASSERT_EQ(s.toolSession.phase(), ToolPhase::Done);
    // Even an icon offered late (a motion that ends after the last step)
    // is not taken into the finger.
    s.toolSession.offer(s.tissueIcon);
    s.tissueIcon->setOpacity(255);
    auto taps = [this] {
        const std::string text = traceOut_.str();
        size_t n = 0;
        for (size_t at = text.find("tap_sound.mp3"); at != std::string::npos; at = text.find("tap_sound.mp3", at + 1)) ++n;
        return n;
    };
    size_t tapsBefore = taps();
    kel::Vec2 at = s.screenPointOf(s.tissueIcon, true);
    run_->down(at.x, at.y);
    run_->frame();
    EXPECT_EQ(s.toolSession.held(), 0);
    EXPECT_EQ(s.toolSession.phase(), ToolPhase::Done);
    EXPECT_EQ(taps(), tapsBefore) << "the refused pick-up makes no tap";
}

}  // namespace
