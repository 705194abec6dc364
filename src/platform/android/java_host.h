#pragma once
// The Android backend's host services: the process's Java VM and the host
// activity class, whose static "()V" methods answer the game's host
// requests. Only the Java build (KELMORA_JAVA_HOST) has them; elsewhere this
// header declares nothing and jni.h is never needed.
#if KELMORA_JAVA_HOST
#include <jni.h>

#include <initializer_list>

#include "platform/host_services.h"

namespace kelmora {

// Set once by the Android entry point (JNI_OnLoad) or by a test that created
// its own VM. Null forgets it.
void setJavaVM(JavaVM* vm);
JavaVM* javaVM();

// The calling thread's JNI environment, attaching the thread to the VM when
// it is not attached yet (it is detached again when the thread ends).
// Null when no VM is set or attaching fails.
JNIEnv* javaEnv();

// Looks the host class up once and keeps a global reference to it and the
// IDs of those of `methods` (static, "()V") that it has. Call it on the
// thread that loads the library: there FindClass resolves through the class
// loader of the app that loaded it, while on a thread attached natively it
// sees only the system class loader and finds nothing. Replaces an earlier
// binding; false (and nothing bound) when the class is not found. A missing
// class or method is logged by name, since every request to it is dropped.
// Binding and unbinding must not race with calls.
bool bindHostClass(JNIEnv* env, const char* classPath, std::initializer_list<const char*> methods);
void unbindHostClass(JNIEnv* env);

// Calls a bound host method from any thread. True when the host ran it
// without throwing; false when nothing is bound, the host has no such
// method, there is no VM, or the method threw. A thrown exception is
// cleared (it must not cross into the game) and logged with the method's
// name, the first time each method throws.
bool callHostMethod(const char* method);

// The host services of the Java build: each request calls the host method
// of the same name.
class JavaHostServices : public kel::HostServices {
public:
    void call(const char* method) override { callHostMethod(method); }
};

// What the Android entry does when the library is loaded: binds the host
// activity of this build (KELMORA_HOST_CLASS) with the host methods and
// installs the Java host services. False when the class is not found (the
// requests are then dropped, as logged).
bool bindHostActivity(JNIEnv* env);

}  // namespace kelmora
#endif
