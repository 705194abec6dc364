#pragma once
// The idle hand: when nothing has been touched for a while and a tool waits
// to be picked up, a hand glides from the offered tool to the place to treat
// and back, once, so a child who cannot read sees what to do. A touch stops
// it and starts the wait again; a new offer starts the wait too. The hand is
// a node of the scene only while it plays.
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
    HintGuide(kel::Node& scene, std::function<std::optional<kel::Vec2>(kel::Sprite* icon)> placeToTreat)
        : scene_(scene), placeToTreat_(std::move(placeToTreat)) {}
    void listenTo(ToolSession& session);
    // Any touch: the hand goes and the wait starts again.
    void touched();
    // Each frame: counts the wait while a tool is offered and input is on.
    void update(float dt, bool inputOn);

private:
    void restartWait();
    void play();
    void stop();

    kel::Node& scene_;
    std::function<std::optional<kel::Vec2>(kel::Sprite*)> placeToTreat_;
    const ToolSession* session_ = nullptr;
    kel::Sprite* offered_ = nullptr;
    kel::Sprite* hand_ = nullptr;
    float idle_ = 0;
    bool played_ = false;  // once per wait
};

}  // namespace kelmora
