#pragma once
// While the finger holds a tool, the tool is drawn above the tray and the
// bottom panel, so a tool dragged low never slips under them. Put away or
// applied, it goes back to the parent, z and place among its siblings it
// had, and the scene draws as before.
//
// Every held tool's own parent is the scene layer or a full-size layer at
// its origin, so a position means the same point in either: the drag goes
// on writing the same numbers.
#include <functional>

#include "game/surgery/tool_session.h"

namespace kel {
class Node;
class Sprite;
}  // namespace kel

namespace kelmora {

// Above the tool tray (30), the settings panel (10) and the bottom panel;
// under the celebration burst (100) and the pointer (202).
constexpr int kHeldToolZ = 40;

class HeldToolLift {
public:
    // heldSprite: the sprite the finger drags for a tool number.
    HeldToolLift(kel::Node& scene, std::function<kel::Sprite*(int tool)> heldSprite)
        : scene_(scene), heldSprite_(std::move(heldSprite)) {}
    void listenTo(ToolSession& session);

private:
    void lift(int tool);
    void lower();

    kel::Node& scene_;
    std::function<kel::Sprite*(int)> heldSprite_;
    kel::Sprite* lifted_ = nullptr;
    kel::Node* home_ = nullptr;
    int homeZ_ = 0;
};

}  // namespace kelmora
