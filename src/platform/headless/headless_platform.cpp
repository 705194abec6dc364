#include "platform/headless/headless_platform.h"

#include <cmath>

#include "engine/audio.h"
#include "engine/events.h"
#include "engine/log.h"
#include "engine/particles.h"

namespace kel::headless {

HeadlessPlatform::HeadlessPlatform(std::ostream& traceOut)
    : trace_(traceOut, [this] { return now(); }), audio_(trace_) {
    Audio::instance().setBackend(&audio_);
    setLogSink([this](const std::string& line) { trace_.write("log", {{"text", line}}); });
    setPlatformLogSink([this](const std::string& tag, const std::string& text) {
        trace_.write("platform_log", {{"tag", tag}, {"text", text}});
    });
    EventDispatcher::instance().setSwitchObserver(
        [this](bool enabled) { trace_.write("input", {{"enabled", enabled}}); });
    Director::instance().setObserver({[this](const std::string& to, Transition t, float duration) {
        trace_.write("scene", {{"to", to}, {"transition", transitionName(t)},
                               {"duration", std::round(duration * 1000.0) / 1000.0}});
    }});
    ParticleSystem::setAddedObserver([this](const ParticleSystem& ps) {
        Vec2 p = ps.position();
        trace_.write("particle", {{"file", ps.fileName()},
                                  {"x", std::round(p.x * 1000.0) / 1000.0},
                                  {"y", std::round(p.y * 1000.0) / 1000.0},
                                  {"parent", ps.parent() ? ps.parent()->name() : ""}});
    });
}

HeadlessPlatform::~HeadlessPlatform() {
    Audio::instance().setBackend(nullptr);
    setLogSink(nullptr);
    setPlatformLogSink(nullptr);
    EventDispatcher::instance().setSwitchObserver(nullptr);
    Director::instance().setObserver({});
    ParticleSystem::setAddedObserver(nullptr);
}

void HeadlessPlatform::advanceFrame() {
    ++frames_;
    Director::instance().tick(static_cast<float>(kFrame));
}

}  // namespace kel::headless
