#include "app/AdmobHelper.h"

#include "engine/log.h"

#if KELMORA_JAVA_HOST
#include "app/java_host.h"
#else
#include "app/host_services.h"
#endif

namespace kelmora {
namespace {

#if KELMORA_JAVA_HOST

#ifndef KELMORA_HOST_CLASS
#error "KELMORA_HOST_CLASS must name the host activity's class path"
#endif

// A failed lookup or a throwing host method leaves a Java exception pending;
// any later JNI call made with it pending is undefined behaviour (and
// -Xcheck:jni flags it), so every step is followed by a check and clear.
bool clearPendingException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

void callHost(const char* method) {
    JNIEnv* env = javaEnv();
    if (!env) return;  // no Java VM in this process

    jclass hostClass = env->FindClass(KELMORA_HOST_CLASS);
    if (clearPendingException(env) || !hostClass) return;  // NoClassDefFoundError

    jmethodID id = env->GetStaticMethodID(hostClass, method, "()V");
    if (!clearPendingException(env) && id) {  // else NoSuchMethodError
        env->CallStaticVoidMethod(hostClass, id);
        clearPendingException(env);  // whatever the host threw stays on its side
    }
    env->DeleteLocalRef(hostClass);
}

#else

void callHost(const char* method) {
    if (HostServices* services = hostServices()) services->call(method);
}

#endif

}  // namespace

void AdmobHelper::showAdFullScreen() {
    callHost("showFullAd");
    kel::log("Android full screen called");
}

void AdmobHelper::exitDialog() { callHost("extiDialog"); }
void AdmobHelper::shareApp() { callHost("shareApp"); }
void AdmobHelper::rateUs() { callHost("rateUs"); }
void AdmobHelper::moreGames() { callHost("moreGames"); }

}  // namespace kelmora
