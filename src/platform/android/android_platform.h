#pragma once
// PLATFORM:      Android: the activity's GLSurfaceView drives it one
//                displayed frame at a time from its GL thread, as a browser
//                drives its page (jni_entry.cpp).
// LIMITATIONS:   the drawing, audio and asset parts come from the build's
//                part maker (android_parts.h): on a phone the OpenGL ES 2
//                renderer, AAudio and the APK's assets; in the build for this
//                machine, which the JVM tests load, no drawing, a recorded
//                audio device and the pack folder.
// CONFIGURATION: none of its own; the surface size comes from the view.
// DEPENDENCIES:  the engine, the platform interface, and JNI for the host
//                services and the device store.
#if KELMORA_JAVA_HOST
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/android/android_host.h"
#include "platform/android/java_device_store.h"
#include "platform/platform.h"

namespace kelmora::android {

// What differs between a phone and the stand-in build: owned by the platform.
struct PlatformParts {
    virtual ~PlatformParts() = default;
    virtual kel::FrameRenderer* renderer() = 0;
    virtual kel::AudioBackend* audio() = 0;
    virtual kel::AssetSource* assets() = 0;
    // The view made a new EGL context: what the renderer made in the old
    // one is gone.
    virtual void surfaceRecreated() {}
    // The host services the loop installs, given the Java host's.
    virtual kel::HostServices* host(AndroidHost& javaHost) { return &javaHost; }
    // The seed of the game's random streams; none: a fresh one each launch.
    virtual std::optional<uint64_t> seed() const { return std::nullopt; }
};

class AndroidPlatform : public kel::Platform {
public:
    AndroidPlatform(std::unique_ptr<PlatformParts> parts, JavaDeviceStore& store);

    void setSurfaceSize(kel::PixelSize size) { surface_ = size; }
    // The frame time the view hands over, in seconds.
    void setNow(double seconds) { now_ = seconds; }
    void surfaceRecreated() { parts_->surfaceRecreated(); }
    std::optional<uint64_t> seed() const { return parts_->seed(); }
    AndroidHost& host() { return host_; }

    const char* name() const override { return "android"; }
    kel::PixelSize surfaceSize() const override { return surface_; }
    kel::FrameRenderer* renderer() override { return parts_->renderer(); }
    void present() override {}  // the view swaps after onDrawFrame
    double nowSeconds() const override { return now_; }
    bool pumpEvents(kel::GameLoop&) override { return true; }  // events come by callback
    void waitEvents(double) override {}
    void idle(double) override {}
    kel::AudioBackend* audio() override { return parts_->audio(); }
    kel::AssetSource* assets() override { return parts_->assets(); }
    kel::HostServices* hostServices() override { return parts_->host(host_); }
    kel::DeviceStore* deviceStore() override { return &store_; }

private:
    std::unique_ptr<PlatformParts> parts_;
    JavaDeviceStore& store_;
    AndroidHost host_;
    kel::PixelSize surface_;
    double now_ = 0;
};

}  // namespace kelmora::android
#endif
