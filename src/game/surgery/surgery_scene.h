#pragma once
// The surgery scene frame, written once for the five surgery scenes.
//
// SurgerySceneBase holds what is the same everywhere (the input gate, the
// back key, the tool panel slide, the celebration burst, the tool session,
// and the sprites the frame works with: the pointer, the probe and the
// target marker, which each scene places with the frame's add* helpers).
// SurgeryScene<D> adds the set-up sequence and plays the touches: it reads
// the scene's definition (D::table()): its steps in tray order, how each
// tool follows the finger, what it must meet, the kind of step it plays (the
// rest-then-press, rub, spot and press kinds are played here, step_kinds.h),
// how each step ends and what follows it (settleStep and finishStep: the
// same end for every step, from its row), and the scene's named hooks for
// what is its own. A scene class D supplies the definition,
// create_Character, create_tool and its hooks; it has no touch handler of
// its own, and no hook offers a tool or ends the surgery.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "game/core/finger_reach.h"
#include "game/core/game_state.h"
#include "game/core/navigation.h"
#include "game/core/visits.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/log.h"
#include "engine/layer.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "game/panels/Setting_Playarea.h"
#include "game/surgery/held_tool_glow.h"
#include "game/surgery/held_tool_lift.h"
#include "game/surgery/hint_guide.h"
#include "game/surgery/surgery_definition.h"
#include "game/surgery/tool_session.h"

namespace kelmora {

class SurgerySceneBase : public kel::Layer {
public:
    void move_tool();
    void set_touch_enable();
    void set_keypad_enable();
    void onKeyReleased(int keyCode) override;
    void partice();

    // A sprite at a design point with the design scale, named after its field.
    static kel::Sprite* addSprite(kel::Node* parent, const std::string& field, const std::string& artwork,
                                  kel::Vec2 designPoint, int z = 0);
    // The pulse of every pointer and marker: absolute scales, so once it
    // runs it replaces the design scale.
    static kel::ActionPtr hintPulse();
    // The spinning, pulsing "Surgery_hint.png" pointer on the surgery layer
    // (hintSprite).
    kel::Sprite* addHintSprite(kel::Vec2 designPoint);
    // The invisible "CloseNormal.png" boxes of the contact test: the target
    // marker where the tools must meet the patient (targetMarker), and the
    // probe that follows the finger at the held tool's offset (toolProbe,
    // waiting off screen at `at`). Each scene puts them on the layer its
    // patient is drawn on.
    kel::Sprite* addTargetMarker(kel::Node* parent, kel::Vec2 designPoint, int z);
    kel::Sprite* addToolProbe(kel::Node* parent, kel::Vec2 at);

    // The held tool: 1 and up in the table's order while held, kNoTool
    // once not, 0 before the first pick-up.
    int selectedTool() const { return toolSession.selectedTool(); }

    kel::Sprite* backgroundSprite = nullptr;
    kel::Sprite* bottomPanelSprite = nullptr;
    kel::LayerColor* toolPanel = nullptr;
    kel::Sprite* hintSprite = nullptr;
    kel::Sprite* targetMarker = nullptr;
    kel::Sprite* toolProbe = nullptr;
    kel::ParticleSystem* celebrationParticle = nullptr;
    ToolSession toolSession;

protected:
    // Where a put-away tool waits: far off screen, in points.
    static constexpr kel::Vec2 kPutAway{12000, 12000};
    // Where used and waiting tools go, right of the frame: x 1200 on the
    // design frame, and as much farther as a wide screen shows beyond its
    // right edge, so that no parked tool peeks in from the side.
    static constexpr float kOffStageX = 1200;
    static float offStageX(float x = kOffStageX);
    // An untreated spot's opacity; each stage of treatment takes one off.
    static constexpr int kUntreatedSpotOpacity = 255;
    static kel::Vec2 designPoint(kel::Vec2 p) { return {p.x * designScaleX(), p.y * designScaleY()}; }
    static kel::Vec2 designPoint(float x, float y) { return designPoint(kel::Vec2{x, y}); }

    // Switches every listener of the application off for `seconds`.
    void pauseInput(float seconds = 1.2f);
    // Builds toolPanel: the transparent strip that carries the icons and
    // slides in from the right. Every create_tool starts with it.
    void makeToolPanel();
    // A tool icon on the tool panel: at the scaled page start (768 for the
    // first page, 1536 for the second) plus an unscaled x, at panel y 204.
    kel::Sprite* addToolIcon(const std::string& field, const std::string& artwork, float page, float x);
    // Ends an icon's pulse as its tool is picked up.
    static void stopPulse(kel::Sprite* icon);
    // Picks the offered tool up: the tap sound, `tool` held, the held sprite
    // at `at` (the panel point: off screen until the first move brings it
    // under the finger), the icon's pulse ended. Scenes add their own part.
    void takeTool(kel::Sprite* icon, kel::Sprite* held, kel::Vec2 at, int tool);
    // The press of a resting syringe: its four plunger frames (0.3 s each),
    // a 0.2 s rest, then off to the right over 1 s; `then` runs at the end,
    // 2.4 s after the press.
    void runInjection(kel::Sprite* syringe, std::function<void()> then);
    // The small burst over a spot just treated.
    void spotBurst(kel::Vec2 at);
    // Touch points: the layer point P and the tool-panel point Q.
    kel::Vec2 layerPoint(const kel::Touch& touch) const;
    kel::Vec2 panelPoint(const kel::Touch& touch) const;
    kel::Vec2 screenPoint(const kel::Touch& touch) const;

    // Starts a looping tool sound and keeps its id in `slot`. A loop the slot
    // still plays is stopped first, so a second pick-up of the same tool (a
    // second finger, a lost release) never leaves the first loop playing
    // where nothing can stop it.
    void playToolLoop(unsigned& slot, const char* file);
    // Leaving (the exit transition begins) silences every loop the scene
    // started: none may play on into the next screen.
    void onExit() override;

    // Opens the scene's settings panel unless it is open already.
    void openSettingsPanel();
    // Sets the open direction, creates the in-play panel and keeps it, and
    // in the scene's global when the scene has one.
    void addSettingsPanel(Setting_Playarea** panelGlobal);
    void addBackground(const std::string& artwork);
    void addBottomPanel();
    // The tall screen's squeeze and the background's stretch.
    void squeezeForTallScreen();
    // The vertical squeeze squeezeForTallScreen gives the layer.
    static float layerSqueeze();
    // A finished celebration burst leaves the layer: forget it.
    void onChildRemoved(kel::Node* child) override;
    // A cancelled touch goes to `release` like an ended one.
    void wireInput(std::function<bool(const kel::Touch&)> began, std::function<void(const kel::Touch&)> moved,
                   std::function<void(const kel::Touch&)> release);

private:
    Setting_Playarea* settingsPanel_ = nullptr;  // a child: lives as long as the scene
    std::vector<unsigned> toolLoops_;  // loops this scene started; stopped ones are pruned
};

template <class D>
class SurgeryScene : public SurgerySceneBase {
public:
    static std::unique_ptr<D> create() { return kel::createLayer<D>(); }
    static std::unique_ptr<kel::Scene> createScene() { return kel::createSceneWith<D>(); }
    // The screens the scene leads to: back to the selection, and its close-up.
    static std::vector<Screen> screensNamed() {
        std::vector<Screen> screens{Screen::SurgerySelection};
        if (auto zoom = D::table().zoomScreen) screens.push_back(*zoom);
        return screens;
    }

    bool init() override {
        if (!Layer::init()) return false;
        const auto& t = D::table();
        setName(t.className);
        self().initSceneContent();
        addSettingsPanel(t.panelGlobal);
        self().beforeBackground();
        addBackground(t.surgery ? patientArt(t.backgroundArtwork, t.surgery) : std::string(t.backgroundArtwork));
        self().create_Character();
        self().create_tool();
        move_tool();
        addBottomPanel();
        Tool_Desable();
        heldToolLift_.listenTo(toolSession);
        heldToolGlow_.listenTo(toolSession);
        hintGuide_.listenTo(toolSession);
        Tool_Effect(self().*(t.tools.front().icon));
        squeezeForTallScreen();
        wireInput([this](const kel::Touch& touch) { return touchBegan(touch); },
                  [this](const kel::Touch& touch) { touchMoved(touch); },
                  [this](const kel::Touch& touch) { release(touch); });
        pressesMade_.assign(t.tools.size(), 0);
        if (auto finished = t.onFinished)
            toolSession.listen([this, finished](const ToolEvent& e) {
                if (e.kind == ToolEvent::Finished) (self().*finished)();
            });
        scheduleOnce(&SurgerySceneBase::set_keypad_enable, 1.0f);
        return true;
    }

    void Tool_Desable() {
        for (const ToolStep<D>& step : D::table().tools) dim(self().*step.icon);
    }

    void Tool_Effect(kel::Sprite* icon) {
        if (D::table().toolEffectStopsLoop) stop_sound();
        if (!icon) return;
        float s = buttonScale();
        icon->setOpacity(255);
        icon->runAction(kel::repeatForever(kel::sequence(kel::scaleTo(0.5, 0.9f * s), kel::scaleTo(0.5, s))));
        toolSession.offer(icon);
    }

    void stop_sound() {
        if (auto id = D::table().loopingSoundId) kel::Audio::instance().stopEffect(self().*id);
    }

    void GoTo_Zoom() {
        if (auto zoom = D::table().zoomScreen) goTo(*zoom, kel::Transition::Fade, 0.5f);
    }

    void view_complete_SettingOPEN() { openSettingsPanel(); }

    void update(float dt) override { hintGuide_.update(dt, kel::EventDispatcher::instance().isEnabled()); }

    // The scene's motion of a used tool has taken it off the patient: what
    // its step's row waits for happens now (the next tool is offered, input
    // held off comes back). A scene ends such a motion with this call.
    void toolHasLeft() {
        kel::Sprite* next = offerWhenLeft_;
        offerWhenLeft_ = nullptr;
        if (next) Tool_Effect(next);
        if (holdUntilLeft_) {
            holdUntilLeft_ = false;
            set_touch_enable();
        }
    }

protected:
    // Hooks a scene may provide: content set before anything else, artwork
    // created just before the background, and its own part of every release
    // (before the held tool, if any, is put away).
    void initSceneContent() {}
    void beforeBackground() {}
    void beforePutAway() {}

private:
    D& self() { return static_cast<D&>(*this); }

    // Presses made on each row's resting tool so far.
    std::vector<int> pressesMade_;
    // What a step waits for until the scene calls toolHasLeft().
    kel::Sprite* offerWhenLeft_ = nullptr;
    bool holdUntilLeft_ = false;

    kel::Sprite* heldSprite(int tool) {
        const auto& tools = D::table().tools;
        return tool >= 1 && tool <= static_cast<int>(tools.size()) ? self().*(tools[tool - 1].held) : nullptr;
    }

    // The idle hand's goal for an offered icon, in this layer's space.
    std::optional<kel::Vec2> placeToTreat(kel::Sprite* icon) {
        for (const ToolStep<D>& step : D::table().tools) {
            if (self().*step.icon != icon) continue;
            if (step.kind == StepKind::PressInPlace) return std::nullopt;  // pressed where it stands (the lamp)
            if (step.treatAt) return step.treatAt->scaled();
            kel::Sprite* goal = target(step);
            if (!goal || !goal->parent()) return std::nullopt;
            return convertToNodeSpace(goal->parent()->convertToWorldSpace(goal->position()));
        }
        return std::nullopt;
    }

    HeldToolLift heldToolLift_{*this, [this](int tool) { return heldSprite(tool); }};
    HeldToolGlow heldToolGlow_{*this};
    HintGuide hintGuide_{*this, [this](kel::Sprite* icon) { return placeToTreat(icon); },
                         [this] { return restingPressPoint(); }};

    const ToolStep<D>* heldStep() const {
        const auto& tools = D::table().tools;
        int tool = toolSession.held();
        return tool >= 1 && tool <= static_cast<int>(tools.size()) ? &tools[tool - 1] : nullptr;
    }

    void dim(kel::Sprite* s) {
        if (!s) return;
        s->setOpacity(150);
        toolSession.withdraw(s);
    }

    kel::Sprite* target(const ToolStep<D>& step) { return step.target ? self().*step.target : targetMarker; }

    bool touchBegan(const kel::Touch& touch) {
        hintGuide_.touched();
        const auto& t = D::table();
        kel::Vec2 w = screenPoint(touch);
        // Presses first, in tray order: the resting tools, and what is
        // pressed where it stands once armed (the lamp), each on its picture.
        for (const ToolStep<D>& step : t.tools) {
            if (step.kind == StepKind::RestThenPress && self().*step.rest.placed && pressesRestingTool(step, w))
                pressed(step);
            else if (step.kind == StepKind::PressInPlace && self().*step.press.armed && within(*(self().*step.icon), w))
                pressed(step);
        }

        // The tray: the icon whose picture is nearest the finger, if it is in
        // reach and offered. An icon that left the tray with its tool still
        // counts where it stood: a second finger there takes the tool again.
        std::vector<const kel::Node*> icons;
        for (const ToolStep<D>& step : t.tools)
            icons.push_back(step.kind == StepKind::PressInPlace ? nullptr : self().*step.icon);
        const int i = nearestInReach(icons, w);
        if (i < 0) return true;
        const ToolStep<D>& step = t.tools[static_cast<size_t>(i)];
        kel::Sprite* icon = self().*step.icon;
        if (!toolSession.isOffered(icon)) return true;
        // Once the surgery is over nothing more is picked up.
        if (toolSession.phase() == ToolPhase::Done) return true;
        if (step.beforePickUp) (self().*step.beforePickUp)();
        kel::Vec2 waiting = panelPoint(touch) + step.pickUpOffset.scaled();
        waiting.x = offStageX(waiting.x);
        takeTool(icon, self().*step.held, waiting, i + 1);
        if (step.iconLeavesTray) icon->setVisible(false);
        if (step.kind == StepKind::Spots) pointAtSpotsLeft(step.spots);
        if (step.heldLoop && t.loopingSoundId) playToolLoop(self().*t.loopingSoundId, step.heldLoop);
        if (step.afterPickUp) (self().*step.afterPickUp)();
        if (t.pickUpDimsTray) Tool_Desable();
        return true;
    }

    // A finger on a picture as drawn. Things on the patient answer on their
    // picture alone, with no reach round it: they stand among other things
    // to touch, and a near miss must not set them off.
    static bool within(const kel::Node& node, kel::Vec2 world) {
        return node.isVisibleInTree() && drawnBox(node).containsPoint(world);
    }
    // A resting tool is pressed on its body, or, while it lies still
    // waiting for the press, on the ring that marks where it works.
    bool pressesRestingTool(const ToolStep<D>& step, kel::Vec2 world) {
        return within(*(self().*step.held), world) || (hintSprite && restsNow(step) && within(*hintSprite, world));
    }
    // The step's tool lies on the patient, still, and waits for its press.
    // Its flag stays set once it has first rested, so the tool must also be
    // in sight and not on its way anywhere (pressed, it moves off the screen).
    bool restsNow(const ToolStep<D>& step) const {
        const D& d = static_cast<const D&>(*this);
        if (step.kind != StepKind::RestThenPress || !(d.*step.rest.placed)) return false;
        const kel::Sprite* held = d.*step.held;
        return held->isVisibleInTree() && held->numberOfRunningActions() == 0 &&
               drawnBox(*held).intersectsRect(kel::Director::instance().visibleArea()) && toolSession.held() == 0;
    }
    // Where the idle hand presses a tool resting on the patient: the ring
    // that marks where it works, or the tool itself when no ring shows.
    std::optional<kel::Vec2> restingPressPoint() {
        for (const ToolStep<D>& step : D::table().tools) {
            if (!restsNow(step)) continue;
            const kel::Node* at = hintSprite && hintSprite->isVisibleInTree() ? hintSprite : self().*step.held;
            if (!at || !at->parent()) return std::nullopt;
            return convertToNodeSpace(at->parent()->convertToWorldSpace(at->position()));
        }
        return std::nullopt;
    }

    void touchMoved(const kel::Touch& touch) {
        hintGuide_.touched();
        const ToolStep<D>* step = heldStep();
        if (!step) return;
        if (step->beforeMove) (self().*step->beforeMove)();
        // In the layer's own space, which the held tool and the probe share
        // with the patient: the tool keeps one offset from the finger on screen.
        kel::Vec2 l = layerPoint(touch);
        kel::Sprite* held = self().*step->held;
        kel::Sprite* probe = toolProbe;
        held->setPosition(l + step->heldOffset.scaled());
        probe->setPosition(l + step->probeOffset.scaled());
        heldToolGlow_.follow(*probe);
        bool contact =
            step->kind == StepKind::Spots || target(*step)->boundingBox().intersectsRect(probe->boundingBox());
        if (!contact) {
            if (step->kind == StepKind::Rub && step->rub.quietOffTarget) quietRubbing(step->rub);
            return;
        }
        switch (step->kind) {
            case StepKind::Contact:
                if (step->onMeet) (self().*step->onMeet)();
                settleStep(step->end);
                if (step->onContact) (self().*step->onContact)();
                finishStep(*step);
                break;
            case StepKind::RestThenPress:
                rest(*step);
                break;
            case StepKind::Rub:
                rub(*step);
                break;
            case StepKind::Spots:
                treatSpot(*step);
                break;
            case StepKind::PressInPlace:
                break;  // never held
        }
    }

    // How every step ends, from its row (step_kinds.h): settled first,
    // finished after the scene's own part.
    void settleStep(const StepEnd& end);
    void finishStep(const ToolStep<D>& step);
    kel::Sprite* nextAfter(const ToolStep<D>& step);
    // The surgery is over: the panel opens and the session finishes, once.
    void surgeryOver();

    // The kinds of step the frame plays itself (step_kinds.h).
    void pressed(const ToolStep<D>& step);
    void rest(const ToolStep<D>& step);
    void rub(const ToolStep<D>& step);
    void quietRubbing(const RubStep<D>& r);
    void pointAtSpotsLeft(const SpotStep<D>& s);
    void treatSpot(const ToolStep<D>& step);

    // A touch that ended, or was cancelled (the app went to the background
    // mid-drag): either way the held tool goes back and is offered again.
    void release(const kel::Touch& touch) {
        hintGuide_.touched();
        self().beforePutAway();
        for (const ToolStep<D>& each : D::table().tools) {
            if (each.kind == StepKind::Rub) quietRubbing(each.rub);
            if (each.kind == StepKind::Spots)
                for (kel::Sprite* pointer : self().*each.spots.pointers) pointer->setVisible(false);
        }
        const ToolStep<D>* step = heldStep();
        toolSession.release();
        if (step) {
            (self().*step->held)->setPosition(kPutAway);
            kel::Sprite* icon = self().*step->icon;
            icon->setVisible(true);
            if (step->onPutAway) (self().*step->onPutAway)();
            Tool_Effect(icon);
        }
        kel::Vec2 p = D::table().logsViewPoint ? screenPoint(touch) : touch.location();
        kel::log("x= %2f  y = %2f", p.x, p.y);
    }
};

}  // namespace kelmora

#include "game/surgery/step_kinds.h"
