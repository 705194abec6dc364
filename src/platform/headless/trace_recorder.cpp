/*
 * Hooks one trace into the engine's process-wide notifications for the lifetime of the object. The
 * constructor installs callbacks that turn logs, input switches, scene changes and added particles
 * into trace lines, and the destructor takes them out again.
 */
#include "platform/headless/trace_recorder.h"

#include <cmath>

#include "engine/director.h"
#include "engine/events.h"
#include "engine/log.h"
#include "engine/particles.h"

namespace kel::headless {
namespace {
double r3(double v) { return std::round(v * 1000.0) / 1000.0; }
}  // namespace

// The trace comes first because the audio and host recorders keep references to it.
TraceRecorder::TraceRecorder(std::ostream& out, std::function<double()> clock)
    : trace_(out, std::move(clock)), audio_(trace_), host_(trace_) {
    setLogSink([this](const std::string& line) { trace_.write("log", {{"text", line}}); });
    setPlatformLogSink([this](const std::string& tag, const std::string& text) {
        trace_.write("platform_log", {{"tag", tag}, {"text", text}});
    });
    EventDispatcher::instance().setSwitchObserver(
        [this](bool enabled) { trace_.write("input", {{"enabled", enabled}}); });
    Director::instance().setObserver({[this](const std::string& to, Transition t, float duration) {
        trace_.write("scene", {{"to", to}, {"transition", transitionName(t)}, {"duration", r3(duration)}});
    }});
    ParticleSystem::setAddedObserver([this](const ParticleSystem& ps) {
        Vec2 p = ps.position();
        // A particle system without a parent is written with an empty parent name, so the field is
        // present either way.
        trace_.write("particle", {{"file", ps.fileName()},
                                  {"x", r3(p.x)},
                                  {"y", r3(p.y)},
                                  {"parent", ps.parent() ? ps.parent()->name() : ""}});
    });
}

// The callbacks capture this, so they must be gone before the members they write through are
// destroyed.
TraceRecorder::~TraceRecorder() {
    setLogSink(nullptr);
    setPlatformLogSink(nullptr);
    EventDispatcher::instance().setSwitchObserver(nullptr);
    Director::instance().setObserver({});
    ParticleSystem::setAddedObserver(nullptr);
}

}  // namespace kel::headless
