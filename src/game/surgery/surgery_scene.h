#pragma once
// The surgery scene frame, written once for the five surgery scenes.
//
// SurgerySceneBase holds what is the same everywhere (the input gate, the
// back key, the tool panel slide, the celebration burst). SurgeryScene<D>
// adds the set-up sequence and the members that depend on the scene's own
// fields, read from the scene's table (D::table()). A scene class D supplies
// create_Character, create_tool and the three touch handlers.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "game/core/game_state.h"
#include "game/core/navigation.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/layer.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "game/panels/Setting_Playarea.h"

namespace kelmora {

class SurgerySceneBase : public kel::Layer {
public:
    void move_tool(float);
    void set_touch_enable(float);
    void set_keypad_enable(float);
    void onKeyReleased(int keyCode) override;
    void partice(float);

    // A sprite at a design point with the design scale, named after its field.
    static kel::Sprite* addSprite(kel::Node* parent, const std::string& field, const std::string& artwork,
                                  kel::Vec2 designPoint, int z = 0);
    // The pulse of every pointer and marker: absolute scales, so once it
    // runs it replaces the design scale.
    static kel::ActionPtr hintPulse();
    // The spinning, pulsing "Surgery_hint.png" pointer on the surgery layer.
    kel::Sprite* addHintSprite(kel::Vec2 designPoint);

    kel::Sprite* backgroundSprite = nullptr;
    kel::Sprite* bottomPanelSprite = nullptr;
    kel::LayerColor* toolPanel = nullptr;
    int selectedTool = 0;
    kel::ParticleSystem* celebrationParticle = nullptr;

protected:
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

    void openSettingsPanel(Setting_Playarea* panel);
    // Sets the open direction, creates the in-play panel and keeps it in the
    // scene's global.
    void addSettingsPanel(Setting_Playarea** panelGlobal);
    void addBackground(const char* artwork);
    void addBottomPanel();
    void squeezeForTallScreen();
    // A finished celebration burst leaves the layer: forget it.
    void onChildRemoved(kel::Node* child) override;
    void wireInput(std::function<bool(const kel::Touch&)> began, std::function<void(const kel::Touch&)> moved,
                   std::function<void(const kel::Touch&)> ended);

private:
    std::vector<unsigned> toolLoops_;  // loops this scene started; stopped ones are pruned
};

// What differs from one surgery scene class to the next.
template <class D>
struct SurgeryTable {
    const char* className;
    Setting_Playarea** panelGlobal;
    const char* backgroundArtwork;
    // Dimmed by Tool_Desable, in order (icons, and the lamp where there is one).
    std::vector<kel::Sprite* D::*> dimmedSprites;
    kel::Sprite* D::*firstTool;
    // The scene's looping tool sound, stopped by stop_sound (null: none).
    unsigned D::*loopingSoundId = nullptr;
    // Where GoTo_Zoom leads (null: the scene has no close-up).
    std::optional<Screen> zoomScreen = std::nullopt;
    // The eye close-up silences its looping tool sound whenever it offers a tool.
    bool toolEffectStopsLoop = false;
};

template <class D>
class SurgeryScene : public SurgerySceneBase {
public:
    static std::unique_ptr<D> create() { return kel::createLayer<D>(); }
    static std::unique_ptr<kel::Scene> createScene() { return kel::createSceneWith<D>(); }

    bool init() override {
        if (!Layer::init()) return false;
        const auto& t = D::table();
        setName(t.className);
        self().initSceneContent();
        addSettingsPanel(t.panelGlobal);
        selectedTool = 0;
        self().beforeBackground();
        addBackground(t.backgroundArtwork);
        self().create_Character(1);
        self().create_tool(1);
        move_tool(1);
        addBottomPanel();
        Tool_Desable(1);
        Tool_Effect(self().*(t.firstTool));
        squeezeForTallScreen();
        wireInput([this](const kel::Touch& touch) { return self().onTouchBegan(touch); },
                  [this](const kel::Touch& touch) { self().onTouchesMoved(touch); },
                  [this](const kel::Touch& touch) { self().onTouchesEnded(touch); });
        scheduleOnce(&SurgerySceneBase::set_keypad_enable, 1.0f);
        return true;
    }

    void Tool_Desable(float) {
        for (auto field : D::table().dimmedSprites)
            if (kel::Sprite* s = self().*field) s->setOpacity(150);
    }

    void Tool_Effect(kel::Sprite* icon) {
        if (D::table().toolEffectStopsLoop) stop_sound(1);
        if (!icon) return;
        float s = buttonScale();
        icon->setOpacity(255);
        icon->runAction(kel::repeatForever(kel::sequence(kel::scaleTo(0.5, 0.9f * s), kel::scaleTo(0.5, s))));
    }

    void stop_sound(float) {
        if (auto id = D::table().loopingSoundId) kel::Audio::instance().stopEffect(self().*id);
    }

    void GoTo_Zoom(float) {
        if (auto zoom = D::table().zoomScreen) goTo(*zoom, kel::Transition::Fade, 0.5f);
    }

    void view_complete_SettingOPEN(float) { openSettingsPanel(*D::table().panelGlobal); }

protected:
    // Hooks a scene may provide: content set before anything else, and
    // artwork created just before the background.
    void initSceneContent() {}
    void beforeBackground() {}

private:
    D& self() { return static_cast<D&>(*this); }
};

}  // namespace kelmora
