#include "engine/director.h"

#include "engine/engine_context.h"
#include "engine/events.h"
#include "engine/image.h"
#include "engine/node.h"

namespace kel {
namespace {
constexpr double kTimeEpsilon = 1e-6;

// Actions, per-frame updates and (for a scene that is not leaving) timers,
// depth first. Index loops: callbacks may add nodes while we walk.
void updateTree(Node* n, float dt, bool timers) {
    n->sweepRemovedChildren();
    n->updateActions(dt);
    n->update(dt);
    for (size_t i = 0; i < n->children().size(); ++i) {
        Node* c = n->children()[i].get();
        if (!c->isRemoved()) updateTree(c, dt, timers);
    }
    if (timers) n->updateTimers(dt);
}

void cancelTimers(Node* n) {
    n->unscheduleAllTimers();
    for (auto& c : n->children()) cancelTimers(c.get());
}

void exitTree(Node* n) {
    n->onExit();
    for (auto& c : n->children()) exitTree(c.get());
}

// A scene starts to leave: its nodes hear it (and stop what must not play
// on), and it gives up its input locks.
void startLeaving(Scene* scene) {
    if (!scene) return;
    exitTree(scene);
    EventDispatcher::instance().releaseInputLocks(scene);
}
}  // namespace

const char* transitionName(Transition t) {
    switch (t) {
        case Transition::None: return "none";
        case Transition::Fade: return "fade";
        case Transition::RadialCW: return "radial_cw";
        case Transition::PageTurn: return "page_turn";
        case Transition::MoveInR: return "move_in_r";
    }
    return "none";
}

void GLView::setFactory(Factory f) { EngineContext::get().viewFactory = std::move(f); }

std::unique_ptr<GLView> GLView::create(const std::string& name) {
    if (const Factory& factory = EngineContext::get().viewFactory) return factory(name);
    return std::make_unique<GLView>(name);
}

void Director::runWithScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    if (running_) {
        replaceScene(std::move(scene));
        return;
    }
    std::string name = scene->layerName();
    running_ = std::move(scene);
    if (observer_.sceneReplaced) observer_.sceneReplaced(name, Transition::None, 0);
}

void Director::replaceScene(std::unique_ptr<Scene> scene, Transition t, float duration) {
    if (!scene) return;
    pending_ = std::move(scene);
    pendingTransition_ = t;
    pendingDuration_ = duration;
}

void Director::applyPendingSceneChange() {
    if (!pending_ || ticking_ || inTransition()) return;
    auto scene = std::move(pending_);
    beginReplace(std::move(scene), pendingTransition_, pendingDuration_);
}

void Director::beginReplace(std::unique_ptr<Scene> scene, Transition t, float duration) {
    if (observer_.sceneReplaced) observer_.sceneReplaced(scene->layerName(), t, t == Transition::None ? 0 : duration);
    if (t == Transition::None || duration <= 0) {
        startLeaving(running_.get());
        running_ = std::move(scene);
        ImageCache::instance().releaseUnused();
        return;
    }
    // The leaving scene keeps animating but gets no input and no timers.
    // Input is held off first, so that releasing the leaving scene's locks
    // cannot switch it on for a moment.
    EventDispatcher::instance().setTransitionHold(true);
    outgoing_ = std::move(running_);
    if (outgoing_) cancelTimers(outgoing_.get());
    startLeaving(outgoing_.get());
    running_ = std::move(scene);
    transitionDuration_ = duration;
    transitionElapsed_ = 0;
    transitionState_ = {t, outgoing_.get(), running_.get(), 0};
}

// Input comes back unless the incoming scene holds a lock of its own.
void Director::finishTransition() {
    outgoing_.reset();
    ImageCache::instance().releaseUnused();
    transitionState_ = {};
    EventDispatcher::instance().setTransitionHold(false);
}

void Director::tick(float dt) {
    if (!animating_) return;
    ticking_ = true;
    if (outgoing_) updateTree(outgoing_.get(), dt, false);
    if (running_) updateTree(running_.get(), dt, true);
    ticking_ = false;
    if (outgoing_) {
        transitionElapsed_ += dt;
        transitionState_.progress =
            static_cast<float>(std::min(1.0, transitionElapsed_ / std::max(1e-6f, transitionDuration_)));
        if (transitionElapsed_ >= transitionDuration_ - kTimeEpsilon) finishTransition();
    }
    applyPendingSceneChange();
}

void Director::reset() {
    // Starting over is no scene change: the dispatcher forgets the dropped
    // scenes' listeners and locks without reporting input switched on.
    EventDispatcher::instance().reset();
    pending_.reset();
    outgoing_.reset();
    running_.reset();
    transitionState_ = {};
    animating_ = true;
}

}  // namespace kel
