#pragma once
// A soft glow on the held tool's working end: the point the contact test
// uses (the probe), so a child sees which part must touch the patient. It
// exists only while a tool is held, and shows from the first move, when the
// tool comes under the finger.
#include "engine/geometry.h"
#include "game/surgery/tool_session.h"

namespace kel {
class Node;
class Sprite;
}  // namespace kel

namespace kelmora {

class HeldToolGlow {
public:
    explicit HeldToolGlow(kel::Node& scene) : scene_(scene) {}
    void listenTo(ToolSession& session);
    // The probe has moved: the glow goes where it is.
    void follow(const kel::Node& probe);

private:
    void show();
    void hide();

    kel::Node& scene_;
    kel::Sprite* glow_ = nullptr;
};

}  // namespace kelmora
