#include "engine/engine_context.h"

#include "engine/assets.h"

namespace kel {

EngineContext& EngineContext::get() {
    static EngineContext context;
    return context;
}

void EngineContext::shutdown() {
    director.reset();
    // Nothing of a launch outlives it: the next one starts from the start values.
    launch.reset();
    audio.setBackend(nullptr);
    // A new launch in the same process (the browser's test hook plays
    // several scripts in one page) hands out effect ids from 1 again and
    // logs every asset problem afresh, as a fresh process does.
    audio.reset();
    forgetReportedAssetProblems();
    events.reset();
    images.clear();
}

Director& Director::instance() { return EngineContext::get().director; }
EventDispatcher& EventDispatcher::instance() { return EngineContext::get().events; }
ImageCache& ImageCache::instance() { return EngineContext::get().images; }
Audio& Audio::instance() { return EngineContext::get().audio; }
Random& Random::game() { return EngineContext::get().gameRandom; }
FastRandom& Random::particles() { return EngineContext::get().particleRandom; }

}  // namespace kel
