#pragma once
// Touch and key delivery. Touches go one by one to listeners in scene-graph
// priority (the node drawn on top is asked first); the listener that claims
// a touch in "began" gets its moves and its end. One switch, application
// wide, turns all delivery off: events are then dropped, not queued.
//
// The switch is not set directly: it is off while a scene transition runs
// or while any node holds an input lock. A lock belongs to the node that
// took it (a screen's layer) and is released with it: by the node itself,
// when its scene starts to leave, or when the node is destroyed. So a lock
// the incoming scene took outlasts the transition that brings it in, and a
// lock of the outgoing scene ends with the transition that takes it away.
#include <functional>
#include <vector>

#include "engine/geometry.h"

namespace kel {

class Node;
class Scene;

constexpr int kKeyBack = 6;

struct Touch {
    int id = 0;
    Vec2 designLocation;  // design space, y up
    Vec2 startLocation;
    Vec2 previousLocation;

    Vec2 location() const { return designLocation; }
    // The same point as the view reports it: design units, y down.
    Vec2 locationInView() const;
};

struct TouchListener {
    std::function<bool(const Touch&)> began;
    std::function<void(const Touch&)> moved;
    std::function<void(const Touch&)> ended;
    std::function<void(const Touch&)> cancelled;
    // A claiming listener that swallows stops the touch from reaching
    // listeners below it.
    bool swallow = false;
};

// Told when the dispatch switch actually changes.
using InputSwitchObserver = std::function<void(bool enabled)>;

class EventDispatcher {
public:
    static EventDispatcher& instance();  // one for the process: see engine_context.h

    void addTouchListener(Node* owner, TouchListener listener);
    void addKeyListener(Node* owner, std::function<void(int keyCode)> released);
    void removeKeyListeners(Node* owner);
    void removeListeners(Node* owner);

    // Taking a lock that the owner already holds changes nothing; one
    // release ends it.
    void lockInput(Node* owner);
    void unlockInput(const Node* owner);
    bool holdsInputLock(const Node* owner) const;
    // Releases the locks of every node of `scene` (the director, as the
    // scene starts to leave).
    void releaseInputLocks(const Scene* scene);
    // Held by the director for as long as a transition plays.
    void setTransitionHold(bool held);

    bool isEnabled() const { return enabled_; }
    void setSwitchObserver(InputSwitchObserver o) { observer_ = std::move(o); }

    // Entry points for backends; points in design space (y up).
    void touchBegan(Vec2 p);
    void touchMoved(Vec2 p);
    void touchEnded(Vec2 p);
    void touchCancelled();
    void keyReleased(int keyCode);

    void reset();

private:
    struct TouchEntry {
        int id;
        Node* owner;
        TouchListener listener;
    };
    struct KeyEntry {
        int id;
        Node* owner;
        std::function<void(int)> released;
    };
    // Listeners of the running scene, top-drawn node first.
    template <class Entry>
    std::vector<int> inPriorityOrder(const std::vector<Entry>& entries) const;
    TouchEntry* findTouch(int id);
    void deliverToClaimed(void (*deliver)(TouchEntry&, const Touch&));
    void afterEvent();
    void updateSwitch();

    std::vector<TouchEntry> touch_;
    std::vector<KeyEntry> keys_;
    std::vector<int> claimed_;
    Touch current_;
    bool touchActive_ = false;
    std::vector<const Node*> lockOwners_;
    bool transitionHold_ = false;
    bool enabled_ = true;
    int nextId_ = 1;
    InputSwitchObserver observer_;
};

}  // namespace kel
