#pragma once
// The parts of the Android platform that differ between a phone and the
// build of the native library for this machine (the one the JVM
// tests load). Each build compiles exactly one maker.
#if KELMORA_JAVA_HOST
#include <jni.h>

#include <functional>
#include <memory>

#include "platform/android/android_platform.h"

namespace kelmora::android {

// `assetManager` is the activity's android.content.res.AssetManager (a
// phone reads the pack from the APK through it); `clock` is the game time
// the recorded parts stamp their lines with.
std::unique_ptr<PlatformParts> makePlatformParts(JNIEnv* env, jobject assetManager,
                                                 std::function<double()> clock);

}  // namespace kelmora::android
#endif
