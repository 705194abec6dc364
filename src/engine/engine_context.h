#pragma once
// The engine's four process-wide services and the one order they live in.
// They are made together on the first use of any of them (each keeps its
// X::instance()) and torn down together in reverse: the director first, so
// that the scenes it holds are released while the event dispatcher, the
// audio service and the image cache their nodes call into still exist.
// Left to function-level statics, they died in reverse order of first use,
// and a host that calls exit() after launch had the dispatcher gone before
// the director freed the running scene.
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/image.h"

namespace kel {

class EngineContext {
public:
    static EngineContext& get();

    // Releases every scene, then detaches the audio device and forgets the
    // listeners and the cached images. Runs at process exit by itself; a
    // host that owns its backends calls it before they go. The engine
    // stays usable (a new launch starts from nothing).
    void shutdown();

    // Declared in the order they are made; destroyed in reverse.
    ImageCache images;
    Audio audio;
    EventDispatcher events;
    Director director;

    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

private:
    EngineContext() = default;
    ~EngineContext() { shutdown(); }
};

}  // namespace kel
