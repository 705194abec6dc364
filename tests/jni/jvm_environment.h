#pragma once
// The one Java VM of a bridge test process (a process can create only one),
// started before the first test with -Xcheck:jni and the test's own host
// classes on its class path, and handed to the bridge through setJavaVM.
// The host activity is bound as JNI_OnLoad would bind it, on the thread that
// created the VM. Also: the VM's own output, where checked-JNI reports its
// warnings, and the Java CallLog of the stand-in host activities.
#include <jni.h>

#include <string>

namespace kelmora::jvmtest {

// The main thread's environment (the thread that created the VM).
JNIEnv* env();
JavaVM* vm();

// Everything the VM printed since the last call, then forgets it.
std::string takeJvmOutput();

// While alive, the VM's output is still captured but not echoed to stderr,
// for a test that provokes checked-JNI warnings on purpose (the CTest run
// fails on any "WARNING" it sees).
class QuietJvmOutput {
public:
    QuietJvmOutput();
    ~QuietJvmOutput();
    QuietJvmOutput(const QuietJvmOutput&) = delete;
    QuietJvmOutput& operator=(const QuietJvmOutput&) = delete;
};

// org.kelmora.test.CallLog, read through JNI. Each fails the running test if
// the Java side throws. The class is found on the VM's class path unless a
// test hands over the one its own class loader loaded.
void readCallLogFrom(jclass callLog);
int hostCallCount(const char* method);
int hostCallTotal();
void resetHostCalls();
void throwOnNextHostCall();
bool lastHostCallerAlive();

// Resident set size of this process.
long residentKiB();

}  // namespace kelmora::jvmtest
