// The Android target's main: joins the Android backend (src/platform/android,
// driven by the Java host's native methods) to the game. The only place that
// knows both.
#include "game/app/app_delegate.h"
#include "platform/android/jni_entry.h"

#if KELMORA_JAVA_HOST
namespace kelmora::android {

kel::Application& startApplication(JNIEnv* env) { return *kelmora::nativeEntry(env); }

}  // namespace kelmora::android
#endif
