#pragma once
// The idle hand: when nothing has been touched for a while and a tool waits
// to be picked up, a hand glides from the offered tool to the place to treat
// and back, so a child who cannot read sees what to do; when a tool rests on
// the patient waiting for its press, the hand taps it. It comes back after
// every further wait for as long as the child does nothing: one showing is
// easily missed. A touch stops it and starts the wait again; a new offer or
// a tool laid to rest starts the wait too. The hand is a node of the scene
// only while it plays.
#include <functional>
#include <optional>

#include "engine/geometry.h"
#include "game/surgery/tool_session.h"

namespace kel {
class Node;
class Sprite;
}  // namespace kel

namespace kelmora {

class HintGuide {
public:
    static constexpr float kIdleSeconds = 4.0f;
    // The glide there, the rest on the place to treat, the glide back.
    static constexpr float kGlideSeconds = 1.2f;
    static constexpr float kRestSeconds = 0.5f;
    static constexpr int kHandZ = 203;  // over the pointer

    // placeToTreat: where the hand leads from an offered icon, in the scene
    // layer's space (none: the hand shows the icon itself, for a thing that
    // is pressed where it stands, like the lamp).
    // pressAt: where a tool resting on the patient waits for its press, in
    // the same space (none: no tool rests); the hand then taps it there.
    HintGuide(kel::Node& scene, std::function<std::optional<kel::Vec2>(kel::Sprite* icon)> placeToTreat,
              std::function<std::optional<kel::Vec2>()> pressAt)
        : scene_(scene), placeToTreat_(std::move(placeToTreat)), pressAt_(std::move(pressAt)) {}
    void listenTo(ToolSession& session);
    // Any touch: the hand goes and the wait starts again.
    void touched();
    // Each frame: counts the wait while a tool is offered and input is on.
    void update(float dt, bool inputOn);

private:
    void restartWait();
    void play(kel::Vec2 from, kel::Vec2 to);
    void stop();

    kel::Node& scene_;
    std::function<std::optional<kel::Vec2>(kel::Sprite*)> placeToTreat_;
    std::function<std::optional<kel::Vec2>()> pressAt_;
    const ToolSession* session_ = nullptr;
    kel::Sprite* offered_ = nullptr;
    kel::Sprite* hand_ = nullptr;
    float idle_ = 0;
};

}  // namespace kelmora
