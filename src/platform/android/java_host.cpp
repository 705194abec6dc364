#include "platform/android/java_host.h"

// Compiles to nothing outside the Java build: the game library globs this
// folder and must not need jni.h.
#if KELMORA_JAVA_HOST
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"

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

// Written once where the library is loaded, then only read: a global
// reference and method IDs are valid on every thread.
struct HostClass {
    jclass globalClass = nullptr;
    struct Method {
        std::string name;
        jmethodID id;
        // Set the first time the method throws, so a host that throws on
        // every call is logged once, not on every call.
        std::unique_ptr<std::atomic<bool>> thrown = std::make_unique<std::atomic<bool>>(false);
    };
    std::vector<Method> methods;  // only those the host has
};
std::atomic<HostClass*> g_host{nullptr};

// A failed lookup or a throwing host method leaves a Java exception pending;
// any later JNI call made with it pending is undefined behaviour (and
// -Xcheck:jni flags it), so every step is followed by a check and clear.
bool clearPendingException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// Clears the pending exception and says what it was ("java.lang.X: text").
std::string takeException(JNIEnv* env) {
    jthrowable thrown = env->ExceptionOccurred();
    if (!thrown) return {};
    env->ExceptionClear();
    std::string what = "an exception";
    jclass throwable = env->FindClass("java/lang/Throwable");
    jmethodID toString = throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
    if (!clearPendingException(env) && toString) {
        auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        if (!clearPendingException(env) && text) {
            if (const char* chars = env->GetStringUTFChars(text, nullptr)) {
                what = chars;
                env->ReleaseStringUTFChars(text, chars);
            }
            env->DeleteLocalRef(text);
        }
    }
    if (throwable) env->DeleteLocalRef(throwable);
    env->DeleteLocalRef(thrown);
    return what;
}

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

bool bindHostClass(JNIEnv* env, const char* classPath, std::initializer_list<const char*> methods) {
    unbindHostClass(env);
    jclass local = env->FindClass(classPath);
    if (clearPendingException(env) || !local) {  // NoClassDefFoundError
        kel::platformLog("host", std::string("host class ") + classPath +
                                     " not found: every host request is dropped");
        return false;
    }

    auto host = new HostClass;
    host->globalClass = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    for (const char* name : methods) {
        jmethodID id = env->GetStaticMethodID(host->globalClass, name, "()V");
        if (!clearPendingException(env) && id) {
            host->methods.push_back({name, id});
        } else {  // NoSuchMethodError
            kel::platformLog("host", std::string(classPath) + " has no static void " + name +
                                         "(): that request is dropped");
        }
    }
    g_host.store(host, std::memory_order_release);
    return true;
}

void unbindHostClass(JNIEnv* env) {
    HostClass* host = g_host.exchange(nullptr);
    if (!host) return;
    env->DeleteGlobalRef(host->globalClass);
    delete host;
}

bool callHostMethod(const char* method) {
    const HostClass* host = g_host.load(std::memory_order_acquire);
    if (!host) return false;
    for (const auto& m : host->methods) {
        if (m.name != method) continue;
        JNIEnv* env = javaEnv();
        if (!env) return false;  // no Java VM in this process
        env->CallStaticVoidMethod(host->globalClass, m.id);
        if (!env->ExceptionCheck()) return true;
        std::string what = takeException(env);
        if (!m.thrown->exchange(true))
            kel::platformLog("host", m.name + " threw " + what + " (later ones from it are not logged)");
        return false;
    }
    return false;
}

}  // namespace kelmora
#endif
