#pragma once
// The process's Java VM, for the Android build's calls into the host activity.
// Only the Java build (KELMORA_JAVA_HOST) has one; elsewhere this header
// declares nothing and jni.h is never needed.
#if KELMORA_JAVA_HOST
#include <jni.h>

namespace kelmora {

// Set once by the Android entry point (JNI_OnLoad, or env->GetJavaVM in the
// native entry) or by a test that created its own VM. Null forgets it.
void setJavaVM(JavaVM* vm);
JavaVM* javaVM();

// The calling thread's JNI environment, attaching the thread to the VM when
// it is not attached yet (it is detached again when the thread ends).
// Null when no VM is set or attaching fails.
JNIEnv* javaEnv();

}  // namespace kelmora
#endif
