#include "engine/engine_context.h"

namespace kel {

EngineContext& EngineContext::get() {
    static EngineContext context;
    return context;
}

void EngineContext::shutdown() {
    director.reset();
    audio.setBackend(nullptr);
    events.reset();
    images.clear();
}

Director& Director::instance() { return EngineContext::get().director; }
EventDispatcher& EventDispatcher::instance() { return EngineContext::get().events; }
ImageCache& ImageCache::instance() { return EngineContext::get().images; }
Audio& Audio::instance() { return EngineContext::get().audio; }

}  // namespace kel
