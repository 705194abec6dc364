/*
 * Ties listeners and input locks to nodes by raw pointer, and hands touches and keys to listeners
 * whose node is in the running scene. An event first collects listener ids and looks each one up
 * again just before its call, so handlers may add or remove listeners midway. Delivery ends in
 * afterEvent, where a scene change asked for by a handler can take effect. Locks and the
 * transition hold both feed updateSwitch, which derives whether input is on.
 */
#include "engine/events.h"

#include <algorithm>
#include <unordered_map>

#include "engine/director.h"
#include "engine/layer.h"
#include "engine/node.h"

namespace kel {

Vec2 Touch::locationInView() const {
    return {designLocation.x, Director::instance().winSize().height - designLocation.y};
}

void EventDispatcher::addTouchListener(Node* owner, TouchListener listener) {
    owner->markHasListeners();
    touch_.push_back({nextId_++, owner, std::move(listener)});
}

void EventDispatcher::addKeyListener(Node* owner, std::function<void(int)> released) {
    owner->markHasListeners();
    keys_.push_back({nextId_++, owner, std::move(released)});
}

void EventDispatcher::removeKeyListeners(Node* owner) {
    std::erase_if(keys_, [owner](const KeyEntry& e) { return e.owner == owner; });
}

void EventDispatcher::removeListeners(Node* owner) {
    removeKeyListeners(owner);
    std::erase_if(touch_, [owner](const TouchEntry& e) { return e.owner == owner; });
    unlockInput(owner);
}

void EventDispatcher::lockInput(Node* owner) {
    if (!owner || holdsInputLock(owner)) return;
    owner->markHasListeners();  // its destructor then releases the lock
    lockOwners_.push_back(owner);
    updateSwitch();
}

void EventDispatcher::unlockInput(const Node* owner) {
    if (std::erase(lockOwners_, owner)) updateSwitch();
}

bool EventDispatcher::holdsInputLock(const Node* owner) const {
    return std::find(lockOwners_.begin(), lockOwners_.end(), owner) != lockOwners_.end();
}

void EventDispatcher::releaseInputLocks(const Scene* scene) {
    if (!scene) return;
    // Held pointers are followed here, so a node must be out of lockOwners_ before it is
    // destroyed.
    if (std::erase_if(lockOwners_, [scene](const Node* n) { return n->scene() == scene; })) updateSwitch();
}

void EventDispatcher::setTransitionHold(bool held) {
    transitionHold_ = held;
    updateSwitch();
}

void EventDispatcher::updateSwitch() {
    // With no transition running and two nodes holding locks, the first release leaves the list
    // non-empty and nothing is reported; the second flips the switch and calls the observer once.
    // enabled_ is stored before that call, so the observer reads the new state.
    bool enabled = !transitionHold_ && lockOwners_.empty();
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (observer_) observer_(enabled);
}

// nextId_ runs on, so an id from before the reset cannot match a listener added later. The
// observer stays too.
void EventDispatcher::reset() {
    touch_.clear();
    keys_.clear();
    claimed_.clear();
    touchActive_ = false;
    lockOwners_.clear();
    transitionHold_ = false;
    enabled_ = true;
}

namespace {
// Draw order of the running scene, so that priority follows what is seen.
void collectDrawOrder(Node* n, std::unordered_map<const Node*, size_t>& order) {
    auto kids = n->sortedChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) collectDrawOrder(kids[i], order);
    // The right side is evaluated first (C++17 on), so the first node drawn gets 0, not 1.
    order[n] = order.size();
    for (; i < kids.size(); ++i) collectDrawOrder(kids[i], order);
}
}  // namespace

template <class Entry>
std::vector<int> EventDispatcher::inPriorityOrder(const std::vector<Entry>& entries) const {
    std::vector<int> ids;
    Scene* running = Director::instance().runningScene();
    if (!running) return ids;
    std::unordered_map<const Node*, size_t> order;
    collectDrawOrder(running, order);
    std::vector<std::pair<size_t, int>> ranked;
    for (auto& e : entries) {
        auto it = order.find(e.owner);
        // Owners outside the running scene have no rank and are left out, which covers those of an
        // outgoing scene.
        if (it != order.end() && !e.owner->isRemoved()) ranked.push_back({it->second, e.id});
    }
    // Top-drawn first; among listeners of one node, the first registered first.
    std::stable_sort(ranked.begin(), ranked.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (auto& r : ranked) ids.push_back(r.second);
    return ids;
}

EventDispatcher::TouchEntry* EventDispatcher::findTouch(int id) {
    for (auto& e : touch_)
        if (e.id == id) return &e;
    return nullptr;
}

// Must stay the last step of an event: the change can destroy the scene whose handlers have just
// run.
void EventDispatcher::afterEvent() { Director::instance().applyPendingSceneChange(); }

void EventDispatcher::touchBegan(Vec2 p) {
    if (!enabled_) return;
    // A touch whose end was dropped leaves nothing claimed: start afresh.
    claimed_.clear();
    current_ = {0, p, p, p};
    touchActive_ = true;
    for (int id : inPriorityOrder(touch_)) {
        TouchEntry* e = findTouch(id);
        if (!e || !e->listener.began) continue;
        // Copy: the handler may register or remove listeners.
        auto began = e->listener.began;
        // Read before the call as well: once began has run, e may point to moved or erased
        // storage.
        bool swallow = e->listener.swallow;
        // A listener that declines does not block the ones below, whatever its swallow flag.
        // Several that claim without swallowing all get the moves and the end.
        if (!began(current_)) continue;
        claimed_.push_back(id);
        if (swallow) break;
    }
    afterEvent();
}

void EventDispatcher::deliverToClaimed(void (*deliver)(TouchEntry&, const Touch&)) {
    // A copy, because a handler may change claimed_, for instance through reset(). An id whose
    // listener has gone is passed over.
    auto ids = claimed_;
    for (int id : ids) {
        TouchEntry* e = findTouch(id);
        if (e) deliver(*e, current_);
    }
}

void EventDispatcher::touchMoved(Vec2 p) {
    if (!enabled_ || !touchActive_) return;
    current_.previousLocation = current_.designLocation;
    current_.designLocation = p;
    // fn is a copy, so a handler may remove its own listener while it runs.
    deliverToClaimed([](TouchEntry& e, const Touch& t) {
        if (auto fn = e.listener.moved) fn(t);
    });
    afterEvent();
}

void EventDispatcher::touchEnded(Vec2 p) {
    if (!enabled_ || !touchActive_) return;
    current_.previousLocation = current_.designLocation;
    current_.designLocation = p;
    deliverToClaimed([](TouchEntry& e, const Touch& t) {
        if (auto fn = e.listener.ended) fn(t);
    });
    claimed_.clear();
    touchActive_ = false;
    afterEvent();
}

void EventDispatcher::touchCancelled() {
    if (!enabled_ || !touchActive_) return;
    deliverToClaimed([](TouchEntry& e, const Touch& t) {
        if (auto fn = e.listener.cancelled) fn(t);
    });
    claimed_.clear();
    touchActive_ = false;
    afterEvent();
}

void EventDispatcher::keyReleased(int keyCode) {
    if (!enabled_) return;
    for (int id : inPriorityOrder(keys_)) {
        auto it = std::find_if(keys_.begin(), keys_.end(), [id](const KeyEntry& e) { return e.id == id; });
        if (it == keys_.end()) continue;
        auto fn = it->released;
        fn(keyCode);
        // A handler that switched input off ends the delivery.
        if (!enabled_) break;
    }
    // Reached after the break too, so a handler may both lock input and ask for a new scene.
    afterEvent();
}

}  // namespace kel
