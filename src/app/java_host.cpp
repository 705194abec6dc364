#include "app/java_host.h"

// Compiles to nothing outside the Java build: the game library globs this
// folder and must not need jni.h.
#if KELMORA_JAVA_HOST
#include <atomic>

namespace kelmora {
namespace {

std::atomic<JavaVM*> g_vm{nullptr};

// A thread we attached must detach before it ends, or the VM keeps a live
// java.lang.Thread for it (and Android aborts the process at thread exit).
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread t_attached;

}  // namespace

void setJavaVM(JavaVM* vm) { g_vm.store(vm); }
JavaVM* javaVM() { return g_vm.load(); }

JNIEnv* javaEnv() {
    JavaVM* vm = g_vm.load();
    if (!vm) return nullptr;

    void* env = nullptr;
    jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_OK) return static_cast<JNIEnv*>(env);
    if (status != JNI_EDETACHED) return nullptr;

    JNIEnv* attached = nullptr;
#if defined(__ANDROID__)
    jint rc = vm->AttachCurrentThread(&attached, nullptr);  // the NDK's jni.h takes JNIEnv**
#else
    jint rc = vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr);
#endif
    if (rc != JNI_OK) return nullptr;
    t_attached.vm = vm;
    return attached;
}

}  // namespace kelmora

#if defined(__ANDROID__)
// The host loads the game's library with System.loadLibrary; the VM it
// hands over here is the one every later call into the activity uses.
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    kelmora::setJavaVM(vm);
    return JNI_VERSION_1_6;
}
#endif
#endif
