#pragma once
// Everything process-wide of the engine, in one object with one order of
// life: the settings a host makes before launch (log sinks, where assets
// come from, the view factory, the particle observer), the random streams,
// and the four services (image cache, audio, event dispatcher, director).
// All are made together on the first use of any of them (each service keeps
// its X::instance()) and torn down together in reverse: the director first,
// so that the scenes it holds are released while the event dispatcher, the
// audio service, the image cache and the log sinks their nodes call into
// still exist. Separate statics would die in reverse order of first use: a
// host that calls exit() after launch would lose the dispatcher before the
// director frees the running scene.
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/random.h"

namespace kel {

// What a launch of the game on top of the engine keeps (the game's own
// state, its navigation, its application object): made by the game when a
// host launches it, held here so that it ends with the launch. The engine
// knows nothing of it but its end.
class LaunchState {
public:
    virtual ~LaunchState() = default;
};

class EngineContext {
public:
    static EngineContext& get();

    // Releases every scene, then drops the launch's state, detaches the
    // audio device and forgets the listeners and the cached images. Runs at
    // process exit by itself; a host that owns its backends calls it before
    // they go. The engine stays usable (a new launch starts from nothing).
    void shutdown();

    // Declared in the order they are made; destroyed in reverse, after
    // shutdown() has released the scenes while all of them still exist.

    // Host settings, kept across shutdown(): a host sets them once.
    LogSink logSink;  // setLogSink; empty: standard error
    PlatformLogSink platformLogSink;
    std::string assetRoot = ".";            // setAssetRoot
    AssetSource* assetSource = nullptr;     // setAssetSource; not owned
    GLView::Factory viewFactory;            // GLView::setFactory
    ParticleSystem::AddedObserver particleAdded;  // ParticleSystem::setAddedObserver

    ImageCache images;
    Audio audio;
    EventDispatcher events;
    Director director;

    // The game's stream and the particles' own (seedAllRandom seeds both).
    Random gameRandom;
    FastRandom particleRandom;
    // Asset problems already logged (shutdown() forgets them).
    std::set<std::string> reportedAssetProblems;
    // Order in which nodes were added, for touch priority among siblings.
    uint64_t nextNodeArrival = 1;
    // The launch under way (null: none yet, or it has ended). Dropped by
    // shutdown() once the scenes, which may read it as they go, are gone.
    std::unique_ptr<LaunchState> launch;

    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

private:
    EngineContext() = default;
    ~EngineContext() { shutdown(); }
};

}  // namespace kel
