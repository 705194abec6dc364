#pragma once
// The process's Java VM and the host activity class, for the Android build's
// calls into the host. Only the Java build (KELMORA_JAVA_HOST) has them;
// elsewhere this header declares nothing and jni.h is never needed.
#if KELMORA_JAVA_HOST
#include <jni.h>

#include <initializer_list>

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
// binding; false (and nothing bound) when the class is not found. Binding and
// unbinding must not race with calls.
bool bindHostClass(JNIEnv* env, const char* classPath, std::initializer_list<const char*> methods);
void unbindHostClass(JNIEnv* env);

// Calls a bound host method from any thread. False when nothing is bound,
// the host has no such method, or there is no VM. Whatever the host throws
// stays on its side.
bool callHostMethod(const char* method);

// The host activity of this build (KELMORA_HOST_CLASS) with the five methods
// the game calls; done by JNI_OnLoad, or by a test for the VM it created.
bool bindHostActivity(JNIEnv* env);

}  // namespace kelmora
#endif
