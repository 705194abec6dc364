/*
 * Keeps the node tree: ownership of children, their order, transforms, and each node's actions and
 * timers. Removing a node, or stopping actions and timers during their own update, only sets
 * flags; sweepRemovedChildren and the end of each update pass do the erasing. A callback can
 * therefore remove its node or stop its action without destroying the object it runs in. Outside a
 * pass, actions and timers are cleared at once.
 */
#include "engine/node.h"

#include <algorithm>
#include <cmath>

#include "engine/action.h"
#include "engine/engine_context.h"
#include "engine/events.h"
#include "engine/layer.h"

namespace kel {
namespace {
// Seconds of slack for rounding: a timer with 0.0000005 left fires now instead of waiting another
// frame.
constexpr double kTimeEpsilon = 1e-6;
constexpr float kPi = 3.14159265358979f;
}  // namespace

Node::Node() = default;

Node::~Node() {
    // Listeners are registered under this node's address, so they must go before the node does.
    if (hasListeners_) EventDispatcher::instance().removeListeners(this);
}

void Node::adoptChild(std::unique_ptr<Node> child, int z) {
    child->parent_ = this;
    child->z_ = z;
    // A rising number that settles the order of siblings with equal z.
    child->arrival_ = EngineContext::get().nextNodeArrival++;
    Node* raw = child.get();
    children_.push_back(std::move(child));
    // Called last, so the override already sees its parent and z; the raw pointer is needed
    // because child has been moved from.
    raw->onAdded();
}

void Node::removeFromParent() {
    if (!parent_ || removed_) return;
    // The parent still owns the node until its next sweep; the flag also makes a second call do
    // nothing.
    removed_ = true;
    setVisible(false);
    parent_->hasRemovedChildren_ = true;
    parent_->onChildRemoved(this);
}

void Node::reparent(Node* newParent, int z) {
    if (!parent_ || !newParent || removed_) return;
    // Climbs from the new parent to the root; meeting this node on the way would mean a cycle of
    // owners.
    for (Node* up = newParent; up; up = up->parent_)
        if (up == this) return;  // a node cannot go under itself
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    if (it == siblings.end()) return;
    // Ownership is taken out before the erase, which would otherwise destroy this node.
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    parent_ = newParent;
    z_ = z;
    // arrival_ is unchanged and onAdded() is not called again: a node with arrival 5 moved between
    // siblings 3 and 9 of equal z sorts between them, not last.
    newParent->children_.push_back(std::move(self));
}

void Node::sweepRemovedChildren() {
    if (!hasRemovedChildren_) return;
    hasRemovedChildren_ = false;
    std::erase_if(children_, [](const std::unique_ptr<Node>& c) { return c->removed_; });
}

std::vector<Node*> Node::sortedChildren() const {
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (auto& c : children_)
        if (!c->removed_) out.push_back(c.get());
    std::stable_sort(out.begin(), out.end(), [](Node* a, Node* b) {
        if (a->z_ != b->z_) return a->z_ < b->z_;
        return a->arrival_ < b->arrival_;
    });
    return out;
}

Scene* Node::scene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // Null when the topmost ancestor is not a Scene, as in a tree not yet attached to one.
    return const_cast<Scene*>(dynamic_cast<const Scene*>(n));
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

Affine Node::nodeToParentTransform() const {
    // For rotation_ = 90, cs is about 0 and sn is -1, so the point (1, 0) goes to (0, -1), a
    // clockwise turn.
    float r = -rotation_ * kPi / 180.0f;  // clockwise degrees -> radians, y up
    float cs = std::cos(r), sn = std::sin(r);
    Affine m{cs * scaleX_, sn * scaleX_, -sn * scaleY_, cs * scaleY_, 0, 0};
    Vec2 anchorPx{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    Vec2 pivot = ignoreAnchorForPosition_ ? position_ + anchorPx : position_;
    Vec2 moved = m.apply(anchorPx);
    // The translation puts the anchor on the pivot after scaling and rotation. Size 100 x 50,
    // anchor 0.5, scale 2, position (200, 300): the anchor (50, 25) scales to (100, 50), so the
    // translation is (100, 250). When the anchor is ignored for position, the pivot is (250, 325)
    // and the translation (150, 275).
    m.tx = pivot.x - moved.x;
    m.ty = pivot.y - moved.y;
    return m;
}

Affine Node::nodeToWorldTransform() const {
    Affine m = nodeToParentTransform();
    // Each ancestor multiplies from the left, so the node's own transform is applied first and the
    // root's last.
    for (const Node* p = parent_; p; p = p->parent_) m = p->nodeToParentTransform() * m;
    return m;
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect({{0, 0}, contentSize_});
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    // A zero scale on the node or an ancestor has no inverse; inverse() then gives the identity
    // and the point comes back unchanged.
    return nodeToWorldTransform().inverse().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

// --- actions ---------------------------------------------------------------

Action* Node::runAction(std::unique_ptr<Action> action) {
    if (!action) return nullptr;
    Action* raw = action.get();
    action->start(this);
    actions_.push_back(std::move(action));
    // The node owns the action, so this pointer is good only until the action is purged or
    // cleared.
    return raw;
}

void Node::stopAllActions() {
    if (updatingActions_) {
        // An action's callback is stopping us: the running action object
        // must outlive its own step, so only mark them and purge afterwards.
        for (auto& a : actions_) a->cancel();
        actionsCleared_ = true;
        return;
    }
    actions_.clear();
}

size_t Node::numberOfRunningActions() const {
    size_t n = 0;
    for (auto& a : actions_)
        if (!a->isCancelled() && !a->isDone()) ++n;
    return n;
}

void Node::updateActions(float dt) {
    if (actions_.empty()) return;
    updatingActions_ = true;
    // Actions started while we step (by a call in a sequence) begin with
    // the next frame, like any other action started during a frame.
    const size_t count = actions_.size();
    // Indexed because a step may append to actions_ and reallocate it; the action objects
    // themselves stay where they are.
    for (size_t i = 0; i < count; ++i) {
        Action* a = actions_[i].get();
        if (a->isCancelled() || a->isDone()) continue;
        a->step(dt);
    }
    updatingActions_ = false;
    std::erase_if(actions_, [](const std::unique_ptr<Action>& a) { return a->isDone() || a->isCancelled(); });
    actionsCleared_ = false;
}

// --- timers ----------------------------------------------------------------

bool Node::isScheduled(const TimerKey& key) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return !t.cancelled && t.key == key; });
}

void Node::addTimer(const TimerKey& key, float delay, std::function<void()> fire) {
    // A key already pending keeps its first delay and callback. Cancelled timers do not count,
    // which lets a firing timer schedule its own key again.
    if (isScheduled(key)) return;
    timers_.push_back({key, static_cast<double>(delay), std::move(fire)});
}

void Node::unscheduleAllTimers() {
    if (updatingTimers_) {
        // Erasing here would shift the entries updateTimers() is still indexing.
        for (auto& t : timers_) t.cancelled = true;
        return;
    }
    timers_.clear();
}

void Node::updateTimers(float dt) {
    if (timers_.empty()) return;
    updatingTimers_ = true;
    // Timers scheduled by a callback of this pass start counting next frame.
    const size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        if (timers_[i].cancelled) continue;
        timers_[i].remaining -= dt;
        if (timers_[i].remaining > kTimeEpsilon) continue;
        // One-shot: retire it before firing so the callback may schedule
        // the same member again.
        timers_[i].cancelled = true;
        // Moved to a local because the callback may add timers and reallocate timers_, which would
        // move the function while it runs.
        auto fire = std::move(timers_[i].fire);
        fire();
    }
    updatingTimers_ = false;
    std::erase_if(timers_, [](const Timer& t) { return t.cancelled; });
}

}  // namespace kel
