// The native side of org.kelmora.game.NativeTestHooks, in the stand-in
// build only (never in a phone's library): what the JVM tests read
// of the native game, the same things the runner's tests read (its trace
// and its node dump), and a fresh game between tests, as a new launch.
#if KELMORA_JAVA_HOST
#include <jni.h>

#include <string>

#include "engine/director.h"
#include "platform/android/jni_entry.h"
#include "platform/android/stand_in_parts.h"
#include "platform/device_store.h"
#include "testing/dump.h"

#define HOOK(result, name) JNIEXPORT result JNICALL Java_org_kelmora_game_NativeTestHooks_##name

extern "C" {

HOOK(jstring, trace)(JNIEnv* env, jclass) {
    return env->NewStringUTF(kelmora::android::standInTrace().c_str());
}

// The running scene's nodes as the runner's `dump` writes them (JSON).
HOOK(jstring, dumpScene)(JNIEnv* env, jclass) {
    const kel::Scene* scene = kel::Director::instance().runningScene();
    if (!scene) return env->NewStringUTF("[]");
    return env->NewStringUTF(kelmora::sim::dumpScene(*scene).dump().c_str());
}

// Fixed steps the game has run since its launch.
HOOK(jlong, stepsRun)(JNIEnv*, jclass) {
    kel::GameLoop* loop = kelmora::android::gameLoop();
    return loop ? static_cast<jlong>(loop->stepsRun()) : 0;
}

HOOK(void, endGame)(JNIEnv*, jclass) { kelmora::android::endGame(); }

// A design point (y up) in the surface's pixels (y down), through the
// running game's view: where a finger lands on what is drawn there.
HOOK(jfloatArray, toSurface)(JNIEnv* env, jclass, jfloat x, jfloat y) {
    kel::GameLoop* loop = kelmora::android::gameLoop();
    const kel::PixelPoint p = loop ? loop->layout().toSurface({x, y}) : kel::PixelPoint{};
    const jfloat out[2] = {static_cast<jfloat>(p.x), static_cast<jfloat>(p.y)};
    jfloatArray result = env->NewFloatArray(2);
    env->SetFloatArrayRegion(result, 0, 2, out);
    return result;
}

// The game's own side of its device store, as the sticker book will use it.
HOOK(jboolean, storeWrite)(JNIEnv* env, jclass, jstring key, jbyteArray bytes) {
    const char* k = env->GetStringUTFChars(key, nullptr);
    std::string data(static_cast<size_t>(env->GetArrayLength(bytes)), '\0');
    env->GetByteArrayRegion(bytes, 0, static_cast<jsize>(data.size()), reinterpret_cast<jbyte*>(data.data()));
    const bool ok = kel::deviceStore().write(k, data);
    env->ReleaseStringUTFChars(key, k);
    return ok ? JNI_TRUE : JNI_FALSE;
}

HOOK(jbyteArray, storeRead)(JNIEnv* env, jclass, jstring key) {
    const char* k = env->GetStringUTFChars(key, nullptr);
    auto data = kel::deviceStore().read(k);
    env->ReleaseStringUTFChars(key, k);
    if (!data) return nullptr;
    jbyteArray out = env->NewByteArray(static_cast<jsize>(data->size()));
    env->SetByteArrayRegion(out, 0, static_cast<jsize>(data->size()), reinterpret_cast<const jbyte*>(data->data()));
    return out;
}

HOOK(jboolean, storeRemove)(JNIEnv* env, jclass, jstring key) {
    const char* k = env->GetStringUTFChars(key, nullptr);
    const bool ok = kel::deviceStore().remove(k);
    env->ReleaseStringUTFChars(key, k);
    return ok ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
#endif
