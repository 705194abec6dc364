// The Android entry: the host loads the game's library with
// System.loadLibrary, on its own main thread. The VM it hands over here, and
// the host class found here through the app's class loader, serve every
// later host request from any thread.
#include "platform/android/java_host.h"

// Compiles to nothing outside the Java build.
#if KELMORA_JAVA_HOST

#ifndef KELMORA_HOST_CLASS
#error "KELMORA_HOST_CLASS must name the host activity's class path"
#endif

namespace kelmora {

bool bindHostActivity(JNIEnv* env) {
    static JavaHostServices services;
    kel::setHostServices(&services);
    return bindHostClass(env, KELMORA_HOST_CLASS,
                         {kel::kHostShowFullAd, kel::kHostExitDialog, kel::kHostShareApp, kel::kHostRateUs,
                          kel::kHostMoreGames});
}

}  // namespace kelmora

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    kelmora::setJavaVM(vm);
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK) kelmora::bindHostActivity(static_cast<JNIEnv*>(env));
    return JNI_VERSION_1_6;
}

#endif
