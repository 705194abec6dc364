#pragma once
// Actions change a node over time. Compose them like sentences:
//   node->runAction(sequence(delay(1), easeBackInOut(moveBy(1, {-768, 0})), call([&]{ ... })));
// Moves are relative even when they aim at a point: a move-to turns into a
// displacement when it starts, so two moves running at once on one node add
// up. Scale, rotate and fade actions set absolute values.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace kel {

class Node;

class Action {
public:
    virtual ~Action() = default;
    // (Re)starts on a target: resets all progress.
    virtual void start(Node* target);
    // Advances by dt seconds. Returns the part of dt left over once the
    // action has finished (0 while it still runs), so sequences keep
    // sub-frame time between their steps.
    virtual double step(double dt) = 0;
    bool isDone() const { return done_; }
    // Set when the target's actions are stopped while this one is running.
    // Composites pass it on to the actions they hold and check it after
    // every step of a child, so a stop from deep inside a nest ends it all.
    virtual void cancel() { cancelled_ = true; }
    bool isCancelled() const { return cancelled_; }
    Node* target() const { return target_; }

protected:
    Node* target_ = nullptr;
    bool done_ = false;
    bool cancelled_ = false;
};

// An action with a duration, driven by normalised time t in [0, 1].
class IntervalAction : public Action {
public:
    explicit IntervalAction(double duration) : duration_(duration < 0 ? 0 : duration) {}
    void start(Node* target) override;
    double step(double dt) override;
    double duration() const { return duration_; }
    // t is normally in [0, 1]; eased t may leave that range (overshoot).
    virtual void update(double t) = 0;

protected:
    virtual void onStart() {}
    double duration_;
    double elapsed_ = 0;
};

using ActionPtr = std::unique_ptr<Action>;
using IntervalPtr = std::unique_ptr<IntervalAction>;

// --- interval actions -------------------------------------------------------
IntervalPtr moveBy(double duration, Vec2 delta);
IntervalPtr moveTo(double duration, Vec2 destination);
IntervalPtr scaleTo(double duration, float scale);
IntervalPtr scaleTo(double duration, float sx, float sy);
IntervalPtr rotateTo(double duration, float degrees);
IntervalPtr rotateBy(double duration, float degrees);
IntervalPtr fadeIn(double duration);
IntervalPtr fadeOut(double duration);
IntervalPtr fadeTo(double duration, int opacity);
IntervalPtr delay(double duration);
// Shows each image file in turn for delayPerFrame seconds; the sprite keeps
// the last frame when the animation ends.
IntervalPtr animate(std::vector<std::string> frames, double delayPerFrame);

// --- easing -----------------------------------------------------------------
IntervalPtr easeBackInOut(IntervalPtr inner);
IntervalPtr easeBackOut(IntervalPtr inner);
IntervalPtr easeBounceInOut(IntervalPtr inner);
double easeBackInOutCurve(double t);
double easeBackOutCurve(double t);
double easeBounceInOutCurve(double t);

// --- instant actions --------------------------------------------------------
ActionPtr show();
ActionPtr hide();
ActionPtr flipY(bool flipped);
ActionPtr call(std::function<void()> fn);
ActionPtr removeSelf();

// --- composition ------------------------------------------------------------
ActionPtr sequenceOf(std::vector<ActionPtr> actions);
template <class... A>
ActionPtr sequence(A&&... actions) {
    std::vector<ActionPtr> list;
    (list.push_back(ActionPtr(std::forward<A>(actions))), ...);
    return sequenceOf(std::move(list));
}
ActionPtr repeatForever(ActionPtr action);

}  // namespace kel
