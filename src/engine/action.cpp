/*
 * Turns elapsed frame time into changes on a node. A caller starts an action on a target and then
 * steps it until it is done; interval actions turn the summed time into a fraction for update,
 * while instant ones do their work in a single step. A finishing step returns the time it did not
 * use, which sequences and repeats hand to whatever runs next. Start values are read from the node
 * at start, so start must come before the first step and again before a reuse. The target is a
 * plain pointer and has to outlive the stepping.
 */
#include "engine/action.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"
#include "engine/sprite.h"

namespace kel {
namespace {
// Frame steps are 1/60 s; sums of them miss a duration by rounding, so an
// action counts as finished when it is within this much of its end.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

void Action::start(Node* target) {
    target_ = target;
    done_ = false;
    // Clearing this lets a cancelled action be started again.
    cancelled_ = false;
}

void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
    onStart();
}

// With a duration of 0.5 and 0.49 already elapsed, a step of 0.02 calls update(1) and returns the
// spare 0.01.
double IntervalAction::step(double dt) {
    elapsed_ += dt;
    bool finished = elapsed_ >= duration_ - kTimeEpsilon;
    // The last update gets exactly 1, so the end value is reached without rounding drift. A zero
    // duration also lands here, which avoids dividing by zero.
    double t = (duration_ <= 0 || finished) ? 1.0 : elapsed_ / duration_;
    update(t);
    if (!finished) return 0;
    done_ = true;
    // The tolerance can finish an action slightly early, which would make this difference
    // negative.
    return std::max(0.0, elapsed_ - duration_);
}

namespace {

class MoveBy : public IntervalAction {
public:
    MoveBy(double d, Vec2 delta) : IntervalAction(d), delta_(delta) {}
    void update(double t) override {
        // Add only this step's share of the displacement, so that other
        // moves running on the same node keep theirs.
        double dt = t - lastT_;
        // Eased time can run backwards, which makes the share negative and moves the node back.
        // With a delta of 100, t going 0.25, 0.5, 0.4 adds 25, 25 and -10.
        lastT_ = t;
        Vec2 p = target_->position();
        target_->setPosition(static_cast<float>(p.x + delta_.x * dt), static_cast<float>(p.y + delta_.y * dt));
    }

protected:
    void onStart() override { lastT_ = 0; }
    Vec2 delta_;
    double lastT_ = 0;
};

class MoveTo : public MoveBy {
public:
    MoveTo(double d, Vec2 dest) : MoveBy(d, {}), dest_(dest) {}

protected:
    void onStart() override {
        MoveBy::onStart();
        // Measured at start, not at construction, so a move later in a sequence sets out from
        // where the earlier steps left the node. Another move running at the same time shifts the
        // end point away from dest_.
        delta_ = dest_ - target_->position();
    }
    Vec2 dest_;
};

class ScaleTo : public IntervalAction {
public:
    ScaleTo(double d, float sx, float sy) : IntervalAction(d), endX_(sx), endY_(sy) {}
    void update(double t) override {
        target_->setScale(static_cast<float>(startX_ + (endX_ - startX_) * t),
                          static_cast<float>(startY_ + (endY_ - startY_) * t));
    }

protected:
    void onStart() override {
        // The current scale is read on each start, so a repeat begins from the scale the node has
        // then.
        startX_ = target_->scaleX();
        startY_ = target_->scaleY();
    }
    float endX_, endY_, startX_ = 1, startY_ = 1;
};

class RotateTo : public IntervalAction {
public:
    RotateTo(double d, float deg) : IntervalAction(d), end_(deg) {}
    void update(double t) override { target_->setRotation(static_cast<float>(start_ + diff_ * t)); }

protected:
    void onStart() override {
        // Turn the short way round.
        start_ = std::fmod(target_->rotation(), 360.0f);
        diff_ = end_ - start_;
        // From 350 to 10 the raw difference is -340, which becomes 20. The node then turns from
        // 350 to 370 and keeps 370 as its rotation.
        if (diff_ > 180) diff_ -= 360;
        if (diff_ < -180) diff_ += 360;
    }
    float end_, start_ = 0, diff_ = 0;
};

class RotateBy : public IntervalAction {
public:
    RotateBy(double d, float deg) : IntervalAction(d), delta_(deg) {}
    void update(double t) override { target_->setRotation(static_cast<float>(start_ + delta_ * t)); }

protected:
    void onStart() override { start_ = target_->rotation(); }
    float delta_, start_ = 0;
};

class FadeTo : public IntervalAction {
public:
    FadeTo(double d, int opacity) : IntervalAction(d), end_(opacity) {}
    void update(double t) override {
        // Rounds to the nearest step instead of truncating: 0 to 255 at t = 0.25 is 63.75 and
        // gives 64.
        target_->setOpacity(static_cast<int>(std::lround(start_ + (end_ - start_) * t)));
    }

protected:
    void onStart() override { start_ = target_->opacity(); }
    int end_, start_ = 255;
};

class Delay : public IntervalAction {
public:
    using IntervalAction::IntervalAction;
    void update(double) override {}
};

class Animate : public IntervalAction {
public:
    // The frames are decoded now, not in the middle of the animation, and
    // held for as long as the action exists.
    Animate(const std::vector<std::string>& files, double perFrame)
        : IntervalAction(perFrame * static_cast<double>(files.size())) {
        for (auto& f : files) frames_.push_back(ImageCache::instance().acquire(f));
    }
    void update(double t) override {
        auto* sprite = dynamic_cast<Sprite*>(target_);
        // On a target that is not a Sprite nothing is shown, but the time still passes. The empty
        // check also keeps n - 1 below from wrapping around.
        if (!sprite || frames_.empty()) return;
        auto n = frames_.size();
        // Clamped before the conversion: eased time overshoots below 0 and above 1.
        double frame = std::clamp(std::floor(t * static_cast<double>(n) + 1e-9), 0.0, static_cast<double>(n - 1));
        // With 4 frames, t = 0.5 selects index 2, and t = 1 would select 4 but is clamped to 3.
        // The tiny addend keeps a product just under a whole number from showing the previous
        // frame again.
        auto index = static_cast<size_t>(frame);
        if (static_cast<long>(index) != shown_) {
            shown_ = static_cast<long>(index);
            sprite->setSpriteFrame(frames_[index]);
        }
    }

protected:
    // No index equals -1, so the first update after a start sets a frame even if the last run
    // ended on the same one.
    void onStart() override { shown_ = -1; }
    std::vector<std::shared_ptr<const Image>> frames_;
    long shown_ = -1;
};

// Bends the time of another interval action. Only this wrapper is stepped; the inner action gets
// start and update calls, so its own elapsed time and done flag do not advance. The inner pointer
// must not be null.
class Ease : public IntervalAction {
public:
    Ease(IntervalPtr inner, double (*curve)(double))
        : IntervalAction(inner->duration()), inner_(std::move(inner)), curve_(curve) {}
    void update(double t) override { inner_->update(curve_(t)); }
    void cancel() override {
        IntervalAction::cancel();
        inner_->cancel();
    }

protected:
    void onStart() override { inner_->start(target_); }
    IntervalPtr inner_;
    double (*curve_)(double);
};

class Instant : public Action {
public:
    explicit Instant(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    double step(double dt) override {
        done_ = true;
        fn_(target_);
        // No time is used up, so the next action in a sequence runs within the same frame.
        return dt;
    }

private:
    std::function<void(Node*)> fn_;
};

// Runs its actions one after another, and may run several in one step. An empty sequence finishes
// on its first step and returns all of dt.
class Sequence : public Action {
public:
    explicit Sequence(std::vector<ActionPtr> actions) : actions_(std::move(actions)) {}
    void start(Node* target) override {
        Action::start(target);
        index_ = 0;
        currentStarted_ = false;
    }
    void cancel() override {
        Action::cancel();
        for (auto& a : actions_) a->cancel();
    }
    double step(double dt) override {
        while (index_ < actions_.size()) {
            Action* a = actions_[index_].get();
            if (!currentStarted_) {
                // Each action is started only when its turn comes, because starting reads the
                // node's current position, scale or opacity.
                a->start(target_);
                currentStarted_ = true;
            }
            double left = a->step(dt);
            // A call in the sequence may have stopped the target's actions.
            if (cancelled_) return 0;
            if (!a->isDone()) return 0;
            ++index_;
            currentStarted_ = false;
            // After a delay of 0.01, a step of 0.016 leaves 0.006, which the next action receives
            // in this same frame.
            dt = left;
        }
        done_ = true;
        return dt;
    }

private:
    std::vector<ActionPtr> actions_;
    size_t index_ = 0;
    bool currentStarted_ = false;
};

// Restarts its action whenever that finishes. It does not become done by itself, so steps placed
// after it in a sequence are not reached.
class RepeatForever : public Action {
public:
    explicit RepeatForever(ActionPtr inner) : inner_(std::move(inner)) {}
    void start(Node* target) override {
        Action::start(target);
        inner_->start(target);
    }
    void cancel() override {
        Action::cancel();
        inner_->cancel();
    }
    double step(double dt) override {
        // Bounded so an action of zero length cannot spin the frame.
        for (int i = 0; i < 64; ++i) {
            double left = inner_->step(dt);
            // Cancellation is tested before the restart, since start would clear the inner
            // action's cancelled flag and set it going again.
            if (cancelled_ || !inner_->isDone()) return 0;
            inner_->start(target_);
            // Getting all of dt back means the inner action took no time, so the next round waits
            // for the next frame. Otherwise a 0.25 s action given 0.6 continues with 0.35 and then
            // 0.1.
            if (left <= 0 || left >= dt) return 0;
            dt = left;
        }
        return 0;
    }

private:
    ActionPtr inner_;
};

}  // namespace

IntervalPtr moveBy(double d, Vec2 delta) { return std::make_unique<MoveBy>(d, delta); }
IntervalPtr moveTo(double d, Vec2 dest) { return std::make_unique<MoveTo>(d, dest); }
IntervalPtr scaleTo(double d, float s) { return std::make_unique<ScaleTo>(d, s, s); }
IntervalPtr scaleTo(double d, float sx, float sy) { return std::make_unique<ScaleTo>(d, sx, sy); }
IntervalPtr rotateTo(double d, float deg) { return std::make_unique<RotateTo>(d, deg); }
IntervalPtr rotateBy(double d, float deg) { return std::make_unique<RotateBy>(d, deg); }
// Fades from whatever opacity the node has at start, so a node already at 255 shows no change.
IntervalPtr fadeIn(double d) { return std::make_unique<FadeTo>(d, 255); }
IntervalPtr fadeOut(double d) { return std::make_unique<FadeTo>(d, 0); }
IntervalPtr fadeTo(double d, int opacity) { return std::make_unique<FadeTo>(d, opacity); }
IntervalPtr delay(double d) { return std::make_unique<Delay>(d); }
IntervalPtr animate(std::vector<std::string> frames, double perFrame) {
    return std::make_unique<Animate>(frames, perFrame);
}

// Leaves the range at both ends: t = 0.25 gives about -0.1 and t = 0.75 about 1.1, while 0 and 1
// map to themselves.
double easeBackInOutCurve(double t) {
    const double overshoot = 1.70158 * 1.525;
    t *= 2;
    if (t < 1) return 0.5 * t * t * ((overshoot + 1) * t - overshoot);
    t -= 2;
    return 0.5 * (t * t * ((overshoot + 1) * t + overshoot) + 2);
}

// Passes the goal early and settles back: t = 0.5 already gives about 1.09.
double easeBackOutCurve(double t) {
    const double overshoot = 1.70158;
    t -= 1;
    return t * t * ((overshoot + 1) * t + overshoot) + 1;
}

namespace {
// Four parabolas that meet at 1. After the first rise they dip to 0.75, 0.9375 and 0.984375, so
// the result does not overshoot 1.
double bounceOut(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) { t -= 1.5 / 2.75; return 7.5625 * t * t + 0.75; }
    if (t < 2.5 / 2.75) { t -= 2.25 / 2.75; return 7.5625 * t * t + 0.9375; }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}
}  // namespace

double easeBounceInOutCurve(double t) {
    // The first half is the bounce mirrored in time and value; both halves give 0.5 at t = 0.5, so
    // there is no jump.
    if (t < 0.5) return (1 - bounceOut(1 - t * 2)) * 0.5;
    return bounceOut(t * 2 - 1) * 0.5 + 0.5;
}

IntervalPtr easeBackInOut(IntervalPtr inner) { return std::make_unique<Ease>(std::move(inner), easeBackInOutCurve); }
IntervalPtr easeBackOut(IntervalPtr inner) { return std::make_unique<Ease>(std::move(inner), easeBackOutCurve); }
IntervalPtr easeBounceInOut(IntervalPtr inner) { return std::make_unique<Ease>(std::move(inner), easeBounceInOutCurve); }

ActionPtr show() { return std::make_unique<Instant>([](Node* n) { n->setVisible(true); }); }
ActionPtr hide() { return std::make_unique<Instant>([](Node* n) { n->setVisible(false); }); }
ActionPtr flipY(bool flipped) {
    return std::make_unique<Instant>([flipped](Node* n) {
        if (auto* s = dynamic_cast<Sprite*>(n)) s->setFlippedY(flipped);
    });
}
// The function runs when the action is stepped, so anything it captures by reference must still
// exist then.
ActionPtr call(std::function<void()> fn) {
    return std::make_unique<Instant>([fn = std::move(fn)](Node*) { fn(); });
}
ActionPtr removeSelf() { return std::make_unique<Instant>([](Node* n) { n->removeFromParent(); }); }

ActionPtr sequenceOf(std::vector<ActionPtr> actions) { return std::make_unique<Sequence>(std::move(actions)); }
ActionPtr repeatForever(ActionPtr action) { return std::make_unique<RepeatForever>(std::move(action)); }

}  // namespace kel
