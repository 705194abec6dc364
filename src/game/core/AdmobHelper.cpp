#include "game/core/AdmobHelper.h"

#include "engine/log.h"

#if KELMORA_JAVA_HOST
#include "platform/android/java_host.h"
#else
#include "game/core/host_services.h"
#endif

namespace kelmora {
namespace {

// The host activity's methods, each static and "()V".
constexpr const char* kShowFullAd = "showFullAd";
constexpr const char* kExitDialog = "extiDialog";  // the host's own spelling
constexpr const char* kShareApp = "shareApp";
constexpr const char* kRateUs = "rateUs";
constexpr const char* kMoreGames = "moreGames";

#if KELMORA_JAVA_HOST

#ifndef KELMORA_HOST_CLASS
#error "KELMORA_HOST_CLASS must name the host activity's class path"
#endif

void callHost(const char* method) { callHostMethod(method); }

#else

void callHost(const char* method) {
    if (HostServices* services = hostServices()) services->call(method);
}

#endif

}  // namespace

void AdmobHelper::showAdFullScreen() {
    callHost(kShowFullAd);
    kel::log("Android full screen called");
}

void AdmobHelper::exitDialog() { callHost(kExitDialog); }
void AdmobHelper::shareApp() { callHost(kShareApp); }
void AdmobHelper::rateUs() { callHost(kRateUs); }
void AdmobHelper::moreGames() { callHost(kMoreGames); }

#if KELMORA_JAVA_HOST
bool bindHostActivity(JNIEnv* env) {
    return bindHostClass(env, KELMORA_HOST_CLASS, {kShowFullAd, kExitDialog, kShareApp, kRateUs, kMoreGames});
}
#endif

}  // namespace kelmora

#if KELMORA_JAVA_HOST
// The host loads the game's library with System.loadLibrary, on its own main
// thread; the VM it hands over here, and the host class found here through
// the app's class loader, serve every later call from any thread.
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    kelmora::setJavaVM(vm);
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK) kelmora::bindHostActivity(static_cast<JNIEnv*>(env));
    return JNI_VERSION_1_6;
}
#endif
