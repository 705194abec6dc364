/*
 * Builds the parts that surgery scenes share and carries out the small services the touch code
 * asks for. The scene's init() places the settings panel, the background and the tray, and
 * squeezes the layer afterwards, so the placing code works from the coming squeeze and not from
 * the layer's current scale. The sprites are owned as children, and the fields are plain pointers
 * to them. Touches are turned into screen, layer or tool-panel points here. Looping tool sounds
 * are recorded as they start so that leaving the scene can stop them.
 */
#include "game/surgery/surgery_scene.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/random.h"
#include "game/core/navigation.h"
#include "game/core/screen_edges.h"

namespace kelmora {
namespace {
// The tray's shelf ends 172 points above the frame's bottom edge (its lip
// covers the gown's hem); on a tall screen it comes down to 24 points above
// the bottom of the safe area, in reach of a thumb.
constexpr float kTrayClearance = 172 - 24;
}  // namespace

void SurgerySceneBase::addSettingsPanel(Setting_Playarea** panelGlobal) {
    gameState().setting_panel_open_mode = 3;
    auto panel = Setting_Playarea::create();
    // Without a panel settingsPanel_ stays null, which openSettingsPanel() accepts by doing
    // nothing.
    if (!panel) return;
    // High enough that the open row of buttons clears the patient's cap.
    panel->setPosition(0, designScaleY() * 870 + static_cast<float>(gameState().i5_height) + topEdgeLift(layerSqueeze()));
    settingsPanel_ = addChild(std::move(panel), 10);
    if (panelGlobal) keepSettingsPanel(panelGlobal, settingsPanel_);
}

void SurgerySceneBase::addBackground(const std::string& artwork) {
    backgroundSprite = addSprite(this, "backgroundSprite", artwork, {384, 512}, 0);
    setBackdrop(backdropBehind(artwork));
}

// The tall tray, centred far below the screen: only its top shows.
void SurgerySceneBase::addBottomPanel() {
    kel::Vec2 at{384.997955f, -250.534592f};
    at.y += bottomEdgeDrop(layerSqueeze(), kTrayClearance);  // on a tall screen the tray stands at the bottom
    bottomPanelSprite = addSprite(this, "bottomPanelSprite", "Bottom-Penall_I5.png", at, 0);
}

// Read from the constant and not from scaleY(), because the panels are placed before
// squeezeForTallScreen() has scaled the layer.
float SurgerySceneBase::layerSqueeze() { return kScreenSqueezeY; }

// Needs addBackground() to have run, since it uses backgroundSprite. The background inherits the
// layer's squeeze, so its own vertical scale is stretched on top of that; its horizontal scale
// stays as it was.
void SurgerySceneBase::squeezeForTallScreen() {
    setScaleY(layerSqueeze());
    backgroundSprite->setScaleY(designScaleY() * kBackgroundStretchY);
}

void SurgerySceneBase::wireInput(std::function<bool(const kel::Touch&)> began,
                                 std::function<void(const kel::Touch&)> moved,
                                 std::function<void(const kel::Touch&)> release) {
    // The release handler is copied into ended first and moved into cancelled last; the other
    // order would leave ended with an emptied function.
    kel::TouchListener listener;
    listener.began = std::move(began);
    listener.moved = std::move(moved);
    listener.ended = release;
    listener.cancelled = std::move(release);
    kel::EventDispatcher::instance().addTouchListener(this, std::move(listener));
}

// The strip starts 20 design units above its resting height and one scaled page to the right, then
// waits a second and slides. toolPanel must be set before addToolIcon(), move_tool() or
// panelPoint() is used.
void SurgerySceneBase::makeToolPanel() {
    auto panel = kel::LayerColor::create({0, 0, 0}, 0, {9216, 300});
    panel->setName("toolPanel");
    const float drop = bottomEdgeDrop(layerSqueeze(), kTrayClearance);  // with the tray it stands in
    panel->setPosition(768 * designScaleX(), 20 * designScaleY() + drop);
    float x0 = panel->position().x;
    panel->runAction(kel::sequence(kel::delay(1.0), kel::easeBackInOut(kel::moveTo(1.0, {x0 - 768, drop}))));
    toolPanel = addChild(std::move(panel), 30);
}

kel::Sprite* SurgerySceneBase::addSprite(kel::Node* parent, const std::string& field, const std::string& artwork,
                                         kel::Vec2 p, int z) {
    return addDesignSprite(parent, field, artwork, p, z);
}

kel::ActionPtr SurgerySceneBase::hintPulse() {
    return kel::repeatForever(kel::sequence(kel::scaleTo(0.5, 0.7f), kel::scaleTo(0.5, 1.0f)));
}

kel::Sprite* SurgerySceneBase::addHintSprite(kel::Vec2 p) {
    hintSprite = addSprite(this, "hintSprite", "Surgery_hint.png", p, 202);
    hintSprite->runAction(kel::repeatForever(kel::rotateBy(0.2, 10)));  // 50 degrees a second
    hintSprite->runAction(hintPulse());
    return hintSprite;
}

kel::Sprite* SurgerySceneBase::addTargetMarker(kel::Node* parent, kel::Vec2 p, int z) {
    targetMarker = addSprite(parent, "targetMarker", "CloseNormal.png", p, z);
    targetMarker->setVisible(false);
    return targetMarker;
}

kel::Sprite* SurgerySceneBase::addToolProbe(kel::Node* parent, kel::Vec2 at) {
    toolProbe = addSprite(parent, "toolProbe", "CloseNormal.png", at, 202);
    toolProbe->setVisible(false);
    return toolProbe;
}

// The sprite is made at the origin and then placed by hand, because only the page start is scaled.
// With a horizontal design scale of 0.5, page 768 and x 100 give 768 * 0.5 + 100 = 484.
kel::Sprite* SurgerySceneBase::addToolIcon(const std::string& field, const std::string& artwork, float page, float x) {
    kel::Sprite* icon = addSprite(toolPanel, field, artwork, {0, 0});
    icon->setPosition(page * designScaleX() + x, 204 * designScaleY());
    return icon;
}

// Stopping the pulse leaves the icon at whatever size it had reached, between 0.9 and 1 times
// buttonScale(), so the full size is set again.
void SurgerySceneBase::stopPulse(kel::Sprite* icon) {
    icon->stopAllActions();
    icon->setScale(buttonScale());
}

// A finished session refuses the pick-up before any sound or state changes. The tool number counts
// from 1, as heldSprite() and heldStep() subtract one to index the table.
void SurgerySceneBase::takeTool(kel::Sprite* icon, kel::Sprite* held, kel::Vec2 at, int tool) {
    if (toolSession.phase() == ToolPhase::Done) return;
    kel::Audio::instance().playEffect("tap_sound.mp3");
    toolSession.pickUp(tool);
    held->setPosition(at);
    stopPulse(icon);
}

// The height is read after the actions stop, so a syringe caught in motion leaves at the height it
// had then. While the new sequence runs, restsNow() is false, so the ring takes no second press.
void SurgerySceneBase::runInjection(kel::Sprite* syringe, std::function<void()> then) {
    syringe->stopAllActions();
    float y = syringe->position().y;
    syringe->runAction(kel::sequence(
        kel::animate({"Eye_surgery_Syring-1_Use.png", "Eye_surgery_Syring-2_Use.png", "Eye_surgery_Syring-3_Use.png",
                      "Eye_surgery_Syring-4_Use.png"},
                     0.3),
        kel::delay(0.2),
        // The resting y is already in points and gets the vertical design scale once more.
        kel::moveTo(1.0, {offStageX() * designScaleX(), y * designScaleY()}), kel::call(std::move(then))));
}

// The point is used as given, in the layer's points, with no design scaling; only the burst's size
// is scaled.
void SurgerySceneBase::spotBurst(kel::Vec2 at) {
    auto burst = kel::ParticleSystem::create("Tool_Completion.plist");
    burst->setScale(designScaleX(), designScaleY());
    burst->setPosition(at);
    addChild(std::move(burst), 1000);
}

// With a window 768 wide and a visible right edge at 900, beyond is 132 and x 1200 becomes 1332. A
// visible edge inside the window gives a negative difference, which counts as 0, so x is never
// pulled inwards.
float SurgerySceneBase::offStageX(float x) {
    const float beyond = kel::Director::instance().visibleArea().maxX() - kel::Director::instance().winSize().width;
    return x + std::max(0.0f, beyond);
}

// The common first step of both conversions below: each goes on from this point into its node's
// own space, which takes in the layer's squeeze or the strip's slide.
kel::Vec2 SurgerySceneBase::screenPoint(const kel::Touch& touch) const {
    return kel::Director::instance().convertToGL(touch.locationInView());
}

kel::Vec2 SurgerySceneBase::layerPoint(const kel::Touch& touch) const {
    return convertToNodeSpace(screenPoint(touch));
}

kel::Vec2 SurgerySceneBase::panelPoint(const kel::Touch& touch) const {
    return toolPanel->convertToNodeSpace(screenPoint(touch));
}

// A relative move, so each call turns the strip one page of 768 plain points further from wherever
// it stands.
void SurgerySceneBase::move_tool() {
    toolPanel->runAction(kel::sequence(kel::delay(1.0), kel::easeBackInOut(kel::moveBy(1.0, {-768, 0}))));
}

// The lock is taken in this scene's name, and set_touch_enable() must pass the same owner to end
// it. toolHasLeft() ends a held step's lock through that same method.
void SurgerySceneBase::pauseInput(float seconds) {
    kel::EventDispatcher::instance().lockInput(this);
    scheduleOnce(&SurgerySceneBase::set_touch_enable, seconds);
}

// Ends this scene's own lock; input comes back unless a transition runs.
void SurgerySceneBase::set_touch_enable() { kel::EventDispatcher::instance().unlockInput(this); }

void SurgerySceneBase::set_keypad_enable() { setKeyEventsEnabled(true); }

void SurgerySceneBase::onKeyReleased(int keyCode) {
    if (keyCode != kel::kKeyBack) return;
    kel::log("You pressed back button");
    goTo(Screen::SurgerySelection, kel::Transition::Fade, 0.3f);
}

void SurgerySceneBase::playToolLoop(unsigned& slot, const char* file) {
    auto& audio = kel::Audio::instance();
    if (audio.isLoopPlaying(slot)) audio.stopEffect(slot);
    // Runs after the slot's old loop is stopped, so that id is pruned too and the list does not
    // grow with each pick-up.
    std::erase_if(toolLoops_, [&audio](unsigned id) { return !audio.isLoopPlaying(id); });
    slot = audio.playEffect(file, true);
    toolLoops_.push_back(slot);
}

void SurgerySceneBase::onExit() {
    auto& audio = kel::Audio::instance();
    // Loops can also be stopped by stop_sound() or partice() without leaving the list, so each id
    // is checked before it is stopped.
    for (unsigned id : toolLoops_)
        if (audio.isLoopPlaying(id)) audio.stopEffect(id);
    toolLoops_.clear();
}

// Opens the panel through its click handler, passing the settings button as the sender; the open
// check keeps that click from reaching a panel already open.
void SurgerySceneBase::openSettingsPanel() {
    Setting_Playarea* panel = settingsPanel_;
    if (panel && !panel->isPanelOpen) panel->panel_clicked(panel->settingButton);
}

void SurgerySceneBase::onChildRemoved(kel::Node* child) {
    // An older burst that dies later does not match, so the pointer to the newest one survives.
    if (child == celebrationParticle) celebrationParticle = nullptr;
}

void SurgerySceneBase::partice() {
    auto& audio = kel::Audio::instance();
    // Silences tool loops as well, and must come before the glitter and the praise or it would cut
    // them off.
    audio.stopAllEffects();
    audio.playEffect("spa_glitter.mp3");
    auto burst = kel::ParticleSystem::create("yanhua.plist");
    burst->setName("celebrationParticle");
    burst->setScale(designScaleX(), designScaleY());
    burst->setPosition(384 * designScaleX(), 512 * designScaleY());
    // Bursts leave the layer once their last particle has died, so a long
    // session does not pile them up; an earlier one still playing keeps
    // playing, but the field (and the name) move to the newest.
    burst->setAutoRemoveOnFinish(true);
    if (celebrationParticle) celebrationParticle->setName("");
    celebrationParticle = addChild(std::move(burst), 100);
    // Three of the seven draws say "Fantastic!".
    static const char* const kPraise[] = {"I like it.mp3", "Cool!.mp3", "Fantastic!.mp3", "Perfect.mp3",
                                          "Fantastic!.mp3", "nice.mp3", "Fantastic!.mp3"};
    // A draw of 1 to 7 less one indexes entries 0 to 6; a change in the list's length needs the
    // same change in the upper bound.
    audio.playEffect(kPraise[kel::Random::game().nextInt(1, 7) - 1]);
}

}  // namespace kelmora
