// The native methods of org.kelmora.game.NativeBridge (android/app/src/main/
// java/org/kelmora/game/NativeBridge.java): the activity's lifecycle, its
// view's frames and touches, the links' addresses and the parental gate.
#include "platform/android/jni_entry.h"

// Compiles to nothing outside the Java build.
#if KELMORA_JAVA_HOST
#include <jni.h>

#include <memory>
#include <random>
#include <string>

#include "engine/engine_context.h"
#include "engine/log.h"
#include "engine/random.h"
#include "platform/android/android_parts.h"
#include "platform/android/android_platform.h"
#include "platform/android/java_device_store.h"
#include "platform/host_addresses.h"
#include "platform/parental_gate.h"

namespace kelmora::android {
namespace {

// What NativeBridge.TOUCH_* stand for.
enum TouchAction { kTouchDown = 0, kTouchMove = 1, kTouchUp = 2, kTouchCancel = 3 };

struct Game {
    std::unique_ptr<AndroidPlatform> platform;
    std::unique_ptr<kel::GameLoop> loop;
    bool launched = false;
};

JavaDeviceStore& records() {
    static JavaDeviceStore store;
    return store;
}
jobject g_assetManager = nullptr;  // global reference, the latest activity's
kel::PixelSize g_surface;
Game g_game;

// The gate's clock is the wall clock (System.currentTimeMillis), handed
// over with each call; its lock is kept in the activity's records, so that
// it outlives the process (the gate handles a clock turned back).
double g_gateNow = 0;
std::unique_ptr<kel::ParentalGate> g_gate;
kel::ParentalGate& gate() {
    if (!g_gate)
        g_gate = std::make_unique<kel::ParentalGate>([] { return g_gateNow; }, std::random_device{}(), &records());
    return *g_gate;
}

void makeGame(JNIEnv* env) {
    auto parts = makePlatformParts(env, g_assetManager, [] {
        return g_game.loop ? static_cast<double>(g_game.loop->stepsRun()) * kel::GameLoop::kStep : 0.0;
    });
    g_game.platform = std::make_unique<AndroidPlatform>(std::move(parts), records());
    g_game.platform->setSurfaceSize(g_surface);
    const auto seed = g_game.platform->seed();
    kel::seedAllRandom(seed ? *seed : std::random_device{}());
    g_game.loop = std::make_unique<kel::GameLoop>(*g_game.platform, startApplication(env));
    g_game.launched = false;
}

void handle(const kel::InputEvent& event) {
    if (g_game.loop && g_game.launched) g_game.loop->handle(event);
}

std::string text(JNIEnv* env, jstring s) {
    if (!s) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (!chars) return {};
    std::string out = chars;
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

jint gateState(kel::ParentalGate::State s) { return static_cast<jint>(s); }


}  // namespace

kel::GameLoop* gameLoop() { return g_game.loop.get(); }

void endGame() {
    g_game.loop.reset();
    g_game.platform.reset();
    g_game.launched = false;
    g_gate.reset();
    kel::EngineContext::get().shutdown();
}

}  // namespace kelmora::android

using namespace kelmora::android;

#define BRIDGE(result, name) JNIEXPORT result JNICALL Java_org_kelmora_game_NativeBridge_##name

extern "C" {

// UI thread, onCreate: the activity's assets and records (the latest
// activity's replace an earlier one's).
BRIDGE(void, nativeInit)(JNIEnv* env, jclass, jobject assetManager, jobject deviceRecords) {
    if (g_assetManager) env->DeleteGlobalRef(g_assetManager);
    g_assetManager = assetManager ? env->NewGlobalRef(assetManager) : nullptr;
    records().attach(env, deviceRecords);
    AndroidHost::bindGrownUpRequests(env);
}

// GL thread: a surface after the first means the old EGL context is gone
// with everything made in it. The game itself is made at the first frame,
// once the surface's size is known, so that the first screen places its
// edge controls on the real surface.
BRIDGE(void, nativeSurfaceCreated)(JNIEnv*, jclass) {
    if (g_game.platform) g_game.platform->surfaceRecreated();
}

BRIDGE(void, nativeSurfaceChanged)(JNIEnv*, jclass, jint width, jint height) {
    g_surface = {width > 0 ? width : 0, height > 0 ? height : 0};
    if (g_game.platform) g_game.platform->setSurfaceSize(g_surface);
}

// GL thread, onDrawFrame: the due steps and one drawing; the view swaps.
BRIDGE(void, nativeDrawFrame)(JNIEnv* env, jclass, jlong nanoTime) {
    if (!g_game.loop) makeGame(env);
    g_game.platform->setNow(static_cast<double>(nanoTime) * 1e-9);
    if (!g_game.launched) {
        g_game.loop->launch();  // the clock starts at this frame
        g_game.launched = true;
    }
    g_game.loop->frame(g_game.platform->nowSeconds());
}

BRIDGE(void, nativeTouch)(JNIEnv*, jclass, jint action, jint pointer, jfloat x, jfloat y) {
    kel::InputType type;
    switch (action) {
        case kTouchDown: type = kel::InputType::TouchBegan; break;
        case kTouchMove: type = kel::InputType::TouchMoved; break;
        case kTouchUp: type = kel::InputType::TouchEnded; break;
        case kTouchCancel: type = kel::InputType::TouchCancelled; break;
        default: return;
    }
    handle(kel::InputEvent::touch(type, pointer, {x, y}));
}

BRIDGE(void, nativeBack)(JNIEnv*, jclass) { handle(kel::InputEvent::of(kel::InputType::BackKey)); }
BRIDGE(void, nativePause)(JNIEnv*, jclass) { handle(kel::InputEvent::of(kel::InputType::FocusLost)); }

// The view drew no frames while paused: the game's clock restarts from the
// time of the resume, so the first frame after it owes no more than its own
// time (no catch-up of the time away).
BRIDGE(void, nativeResume)(JNIEnv*, jclass, jlong nanoTime) {
    if (g_game.platform) g_game.platform->setNow(static_cast<double>(nanoTime) * 1e-9);
    handle(kel::InputEvent::of(kel::InputType::FocusRegained));
}

// Where a link leads (rateUs, moreGames, shareApp): the build's address,
// the same one every host opens; null when it has none.
BRIDGE(jstring, nativeLinkAddress)(JNIEnv* env, jclass, jstring method) {
    static const kel::HostAddresses addresses = kel::configuredAddresses();
    const std::string* address = kel::linkAddressFor(addresses, text(env, method));
    return address ? env->NewStringUTF(address->c_str()) : nullptr;
}

// The parental gate, one per process so that its lock-out outlives the
// dialog and the activity. UI thread. The states are ParentalGate::State's
// order, the keys GateKey's (NativeBridge.GATE_*).
BRIDGE(jint, nativeGateOpen)(JNIEnv*, jclass, jlong nowMillis) {
    g_gateNow = static_cast<double>(nowMillis) * 1e-3;
    return gateState(gate().open());
}

BRIDGE(jint, nativeGatePress)(JNIEnv*, jclass, jint key, jlong nowMillis) {
    g_gateNow = static_cast<double>(nowMillis) * 1e-3;
    if (key < 0 || key >= kel::kGateKeyCount) return gateState(gate().state());
    return gateState(gate().press(static_cast<kel::GateKey>(key)));
}

BRIDGE(jstring, nativeGateQuestion)(JNIEnv* env, jclass) { return env->NewStringUTF(gate().question().text.c_str()); }
BRIDGE(jstring, nativeGateEntry)(JNIEnv* env, jclass) { return env->NewStringUTF(gate().entry().c_str()); }

BRIDGE(jdouble, nativeGateSecondsLocked)(JNIEnv*, jclass, jlong nowMillis) {
    g_gateNow = static_cast<double>(nowMillis) * 1e-3;
    return gate().secondsLocked();
}

// The gate's answer to a grown-ups' request (the game's thread).
BRIDGE(void, nativeGrownUpAnswered)(JNIEnv*, jclass, jint ticket, jboolean passed) {
    if (g_game.platform) g_game.platform->host().answered(ticket, passed == JNI_TRUE);
}

// The host's own lines go to the game's log, with the game's: one log.
BRIDGE(void, nativeLog)(JNIEnv* env, jclass, jstring tag, jstring line) {
    kel::platformLog(text(env, tag).c_str(), text(env, line));
}

BRIDGE(jstring, nativeGateLockedText)(JNIEnv* env, jclass, jlong nowMillis) {
    g_gateNow = static_cast<double>(nowMillis) * 1e-3;
    return env->NewStringUTF(kel::gateLockedText(gate().secondsLocked()).c_str());
}

BRIDGE(jstring, nativeGateKeyLabel)(JNIEnv* env, jclass, jint key) {
    if (key < 0 || key >= kel::kGateKeyCount) return nullptr;
    return env->NewStringUTF(kel::gateKeyLabel(static_cast<kel::GateKey>(key)));
}

}  // extern "C"
#endif
