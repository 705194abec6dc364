// The parts of the Android platform in the build of the native library for
// this machine, which the JVM tests load (android/app/src/test): there is
// no GL context and no AAudio there, so
// nothing is drawn, and the audio device writes what it is asked to the
// runner's trace (the same lines kelmora-sim writes), kept in memory for
// the test hooks (test_hooks.cpp), with every host request the Java host
// answered. The pack is read from the folder in
// KELMORA_ASSETS; KELMORA_SEED fixes the random streams.
#include "platform/android/android_parts.h"

#if KELMORA_JAVA_HOST
#include <cstdlib>
#include <sstream>

#include "engine/assets.h"
#include "platform/android/stand_in_parts.h"
#include "platform/headless/trace_recorder.h"

namespace kelmora::android {
namespace {

std::ostringstream* g_trace = nullptr;

// Every host request goes to the Java host, as on a phone, and is written
// to the trace with whether the host ran it without throwing.
class TracedJavaHost final : public kel::HostServices {
public:
    TracedJavaHost(kel::headless::Trace& trace, AndroidHost& host) : trace_(trace), host_(host) {}
    void call(const char* method) override {
        const bool ran = host_.request(method);
        trace_.write("host", {{"method", method ? method : ""}, {"ran", ran}});
    }
    void askGrownUp(const char* method, std::function<void()> passed) override {
        trace_.write("host", {{"method", method ? method : ""}, {"gate", "asked"}});
        host_.askGrownUp(method, std::move(passed));
    }

private:
    kel::headless::Trace& trace_;
    AndroidHost& host_;
};

class StandInParts final : public PlatformParts {
public:
    explicit StandInParts(std::function<double()> clock) : recorder_(trace_, std::move(clock)) { g_trace = &trace_; }
    ~StandInParts() override { g_trace = nullptr; }

    kel::FrameRenderer* renderer() override { return nullptr; }
    kel::AudioBackend* audio() override { return &recorder_.audio(); }
    kel::AssetSource* assets() override { return nullptr; }  // the asset folder
    kel::HostServices* host(AndroidHost& javaHost) override {
        if (!traced_) traced_ = std::make_unique<TracedJavaHost>(recorder_.trace(), javaHost);
        return traced_.get();
    }
    std::optional<uint64_t> seed() const override {
        const char* seed = std::getenv("KELMORA_SEED");
        if (!seed || !*seed) return std::nullopt;
        return std::strtoull(seed, nullptr, 10);
    }

private:
    std::ostringstream trace_;
    kel::headless::TraceRecorder recorder_;
    std::unique_ptr<TracedJavaHost> traced_;
};

}  // namespace

std::unique_ptr<PlatformParts> makePlatformParts(JNIEnv*, jobject, std::function<double()> clock) {
    if (const char* folder = std::getenv("KELMORA_ASSETS"); folder && *folder) kel::setAssetRoot(folder);
    return std::make_unique<StandInParts>(std::move(clock));
}

std::string standInTrace() { return g_trace ? g_trace->str() : std::string(); }

}  // namespace kelmora::android
#endif
