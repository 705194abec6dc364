#pragma once
// The node tree. A node is owned by its parent (children are unique_ptrs);
// everything else holds plain non-owning pointers that live as long as the tree.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/geometry.h"

namespace kel {

class Action;
class Scene;

// Identifies a one-shot timer by the member it calls, so that asking for the
// same member again while it is pending can be recognised and ignored.
struct TimerKey {
    std::array<unsigned char, 16> bytes{};
    const std::type_info* type = nullptr;
    bool operator==(const TimerKey& o) const { return type == o.type && bytes == o.bytes; }
};

class Node {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // --- tree -------------------------------------------------------------
    template <class T>
    T* addChild(std::unique_ptr<T> child, int z = 0) {
        T* raw = child.get();
        if (raw) adoptChild(std::unique_ptr<Node>(std::move(child)), z);
        return raw;
    }
    // Marks the node for removal; it is destroyed at the next safe point of
    // the frame (never in the middle of its own callbacks).
    void removeFromParent();
    // Hands the node, with its subtree, actions and timers, to another
    // parent at z. It keeps its place among equal-z siblings, so moving it
    // back restores the draw order it had. Call it from input handlers, not
    // from an action or timer callback: the update walk holds the child lists.
    void reparent(Node* newParent, int z);
    Node* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    // Children in draw order: z ascending, then the order they were added.
    std::vector<Node*> sortedChildren() const;
    Scene* scene() const;
    bool isRemoved() const { return removed_; }
    void sweepRemovedChildren();

    // --- properties -------------------------------------------------------
    Vec2 position() const { return position_; }
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    Vec2 anchor() const { return anchor_; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    // Layers place their bottom-left corner at the position but still scale
    // and rotate about the anchor.
    void setIgnoreAnchorForPosition(bool ignore) { ignoreAnchorForPosition_ = ignore; }
    bool ignoresAnchorForPosition() const { return ignoreAnchorForPosition_; }
    Size contentSize() const { return contentSize_; }
    void setContentSize(Size s) { contentSize_ = s; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    // Degrees, clockwise.
    float rotation() const { return rotation_; }
    void setRotation(float deg) { rotation_ = deg; }
    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    // Visible and every ancestor visible too.
    bool isVisibleInTree() const;
    int opacity() const { return opacity_; }
    void setOpacity(int o) { opacity_ = o < 0 ? 0 : (o > 255 ? 255 : o); }
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    int localZOrder() const { return z_; }
    void setLocalZOrder(int z) { z_ = z; }
    uint64_t arrivalOrder() const { return arrival_; }

    // --- geometry ---------------------------------------------------------
    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    // The content rectangle through the node-to-parent transform, as an
    // axis-aligned box in the parent's space.
    Rect boundingBox() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;

    // --- actions ----------------------------------------------------------
    Action* runAction(std::unique_ptr<Action> action);
    void stopAllActions();
    size_t numberOfRunningActions() const;
    void updateActions(float dt);

    // --- one-shot timers --------------------------------------------------
    // Calls member() once, `delay` seconds from now, while this node's scene
    // runs. A pending timer for the same member is not restarted.
    template <class T>
    void scheduleOnce(void (T::*member)(), float delay) {
        T* self = static_cast<T*>(this);
        addTimer(timerKey(member), delay, [self, member] { (self->*member)(); });
    }
    // The same for a member that takes the delay as its one argument.
    template <class T>
    void scheduleOnce(void (T::*member)(float), float delay) {
        T* self = static_cast<T*>(this);
        addTimer(timerKey(member), delay, [self, member, delay] { (self->*member)(delay); });
    }
    bool isScheduled(const TimerKey& key) const;
    void unscheduleAllTimers();
    void updateTimers(float dt);
    size_t pendingTimerCount() const { return timers_.size(); }

    // --- per-frame hook ---------------------------------------------------
    // Called once per frame for nodes in an active scene (particles use it).
    virtual void update(float) {}
    // Called on every node of a scene when it starts to leave (as its exit
    // transition begins, or just before it is dropped without one): the
    // place to stop what would outlive the screen (a looping sound). The
    // node keeps animating until the transition ends.
    virtual void onExit() {}
    // Image file shown by the node, for the trace's dumps; null if none.
    virtual const std::string* imageName() const { return nullptr; }

    // Touch and key listeners registered with this node as owner.
    void markHasListeners() { hasListeners_ = true; }

protected:
    // Called after the node joins a parent; layers and menus use it.
    virtual void onAdded() {}
    // Called when a child is marked for removal, before it is destroyed:
    // the place to forget a pointer to it.
    virtual void onChildRemoved(Node* /*child*/) {}

private:
    template <class T, class M>
    static TimerKey timerKey(M T::*member) {
        static_assert(std::is_base_of_v<Node, T>);
        static_assert(sizeof(member) <= sizeof(TimerKey::bytes));
        TimerKey key;
        std::memcpy(key.bytes.data(), &member, sizeof(member));
        key.type = &typeid(T);
        return key;
    }
    struct Timer {
        TimerKey key;
        double remaining;
        std::function<void()> fire;
        bool cancelled = false;
    };
    void adoptChild(std::unique_ptr<Node> child, int z);
    void addTimer(const TimerKey& key, float delay, std::function<void()> fire);

    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    Vec2 position_;
    Vec2 anchor_{0.5f, 0.5f};
    bool ignoreAnchorForPosition_ = false;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    int opacity_ = 255;
    int tag_ = -1;
    std::string name_;
    int z_ = 0;
    uint64_t arrival_ = 0;
    bool removed_ = false;
    bool hasRemovedChildren_ = false;
    bool hasListeners_ = false;

    std::vector<std::unique_ptr<Action>> actions_;
    bool updatingActions_ = false;
    bool actionsCleared_ = false;
    std::vector<Timer> timers_;
    bool updatingTimers_ = false;
};

}  // namespace kel
