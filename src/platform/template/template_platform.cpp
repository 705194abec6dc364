#include "platform/template/template_platform.h"

#include <chrono>
#include <thread>

#include "engine/log.h"

namespace kel::templ {

void TemplatePlatform::unsupported(const char* call) const {
    if (!warned_.insert(call).second) return;
    platformLog("template", std::string(call) + " is not supported on this platform");
}

// A surface of the design's own size, so the view fills it without bars.
PixelSize TemplatePlatform::surfaceSize() const {
    unsupported("surfaceSize");
    return {768, 1024};
}

FrameRenderer* TemplatePlatform::renderer() {
    unsupported("renderer");
    return nullptr;
}

void TemplatePlatform::present() { unsupported("present"); }

// The standard library's steady clock serves any host that has no better one.
double TemplatePlatform::nowSeconds() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool TemplatePlatform::pumpEvents(GameLoop&) {
    unsupported("pumpEvents");
    return true;
}

void TemplatePlatform::waitEvents(double seconds) { idle(seconds); }

void TemplatePlatform::idle(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

AudioBackend* TemplatePlatform::audio() {
    unsupported("audio");
    return nullptr;
}

// Null is a real answer: the engine then reads its asset folder.
AssetSource* TemplatePlatform::assets() { return nullptr; }

HostServices* TemplatePlatform::hostServices() {
    unsupported("hostServices");
    return nullptr;
}

}  // namespace kel::templ
