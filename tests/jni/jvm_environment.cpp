/*
 * Runs the Java VM that the bridge tests share and gives them a view into it. A global environment
 * starts the VM before the first test, binds the host activity and takes it all down after the
 * last one. What the VM prints passes through a hook into a locked buffer, which tests drain to
 * look for checked-JNI warnings. The host call counters live in Java, and one helper finds their
 * class, makes the call and turns a Java exception into a test failure.
 */
#include "jvm_environment.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "platform/android/java_host.h"

#ifndef KELMORA_TEST_CLASS_DIR
#error "KELMORA_TEST_CLASS_DIR must point at the compiled stand-in host classes"
#endif

namespace kelmora::jvmtest {
namespace {

JavaVM* g_vm = nullptr;
JNIEnv* g_env = nullptr;
jclass g_callLog = nullptr;  // set when CallLog comes from a class loader of the test's own

std::mutex g_outputMutex;
std::string g_output;
// A count rather than a flag, so nested QuietJvmOutput objects keep the echo off until the last
// one is gone.
std::atomic<int> g_quiet{0};

// The VM prints everything (checked-JNI warnings included) through this hook
// once it is given the "vfprintf" option.
jint JNICALL captureVmOutput(FILE* stream, const char* format, va_list args) {
    // Formatting uses up a va_list, and the echo below still needs args.
    va_list copy;
    va_copy(copy, args);
    char buffer[4096];
    int n = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (n < 0) return n;
    {
        std::lock_guard<std::mutex> lock(g_outputMutex);
        // vsnprintf returns the full length even when it had to cut the text. For n = 5000 only
        // the 4095 bytes that fit are appended.
        g_output.append(buffer, std::min<size_t>(static_cast<size_t>(n), sizeof buffer - 1));
    }
    if (g_quiet.load() == 0) std::vfprintf(stream, format, args);
    return n;
}

class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Must outlive JNI_CreateJavaVM, since the option holds a pointer into this string.
        std::string classPath = std::string("-Djava.class.path=") + KELMORA_TEST_CLASS_DIR;
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            // A fixed heap touched up front: the resident size then moves
            // only with native memory, not with how far the Java heap has
            // grown towards its next collection.
            {const_cast<char*>("-Xms64m"), nullptr},
            {const_cast<char*>("-Xmx64m"), nullptr},
            {const_cast<char*>("-XX:+AlwaysPreTouch"), nullptr},
            {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&captureVmOutput)},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = sizeof options / sizeof options[0];
        args.options = options;
        // An option the VM does not know makes the start fail instead of being silently dropped.
        args.ignoreUnrecognized = JNI_FALSE;
        void* env = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&g_vm, &env, &args), JNI_OK) << "could not start the Java VM";
        g_env = static_cast<JNIEnv*>(env);
        // What JNI_OnLoad does when a host loads the library: the VM, the
        // host class and the Java host services installed.
        kelmora::setJavaVM(g_vm);
        kelmora::bindHostActivity(g_env);
    }

    void TearDown() override {
        // The services go first, then the global references while the VM can still release them,
        // and the VM last. The null checks cover a start that failed.
        kel::setHostServices(nullptr);
        if (g_env) kelmora::unbindHostClass(g_env);
        if (g_callLog) g_env->DeleteGlobalRef(g_callLog);
        g_callLog = nullptr;
        kelmora::setJavaVM(nullptr);
        if (g_vm) g_vm->DestroyJavaVM();
        g_vm = nullptr;
        g_env = nullptr;
    }
};

// Calls a static method of CallLog; `call` gets the class and method id.
template <typename Call>
auto callLog(const char* name, const char* signature, Call call) -> decltype(call(jclass{}, jmethodID{})) {
    using Result = decltype(call(jclass{}, jmethodID{}));
    JNIEnv* e = env();
    // Both branches give a local reference, so the one DeleteLocalRef at the end fits either.
    jclass log = g_callLog ? static_cast<jclass>(e->NewLocalRef(g_callLog)) : e->FindClass("org/kelmora/test/CallLog");
    if (e->ExceptionCheck() || !log) {
        e->ExceptionClear();
        ADD_FAILURE() << "org.kelmora.test.CallLog is not on the class path";
        return Result{};
    }
    // Stays zero or false if the lookup or the call fails. It also needs a non-void type, which is
    // why the callers of void Java methods return 0.
    Result result{};
    jmethodID id = e->GetStaticMethodID(log, name, signature);
    if (e->ExceptionCheck() || !id) {
        e->ExceptionClear();
        ADD_FAILURE() << "CallLog." << name << signature << " not found";
    } else {
        result = call(log, id);
        if (e->ExceptionCheck()) {
            e->ExceptionClear();
            ADD_FAILURE() << "CallLog." << name << " threw";
        }
    }
    // This thread calls from native code with no Java frame to return to, so local references
    // would pile up unless deleted by hand.
    e->DeleteLocalRef(log);
    return result;
}

}  // namespace

JNIEnv* env() { return g_env; }

// Holds a global reference, so the class stays valid after the caller's own reference is gone.
// Null goes back to the class path lookup.
void readCallLogFrom(jclass callLog) {
    if (g_callLog) g_env->DeleteGlobalRef(g_callLog);
    g_callLog = callLog ? static_cast<jclass>(g_env->NewGlobalRef(callLog)) : nullptr;
}
JavaVM* vm() { return g_vm; }

std::string takeJvmOutput() {
    std::lock_guard<std::mutex> lock(g_outputMutex);
    std::string out;
    out.swap(g_output);
    return out;
}

QuietJvmOutput::QuietJvmOutput() { ++g_quiet; }
QuietJvmOutput::~QuietJvmOutput() { --g_quiet; }

int hostCallCount(const char* method) {
    return callLog("count", "(Ljava/lang/String;)I", [&](jclass log, jmethodID id) {
        jstring name = env()->NewStringUTF(method);
        jint n = env()->CallStaticIntMethod(log, id, name);
        // Allowed while an exception is pending, so one thrown by the call still reaches the check
        // in callLog.
        env()->DeleteLocalRef(name);
        return static_cast<int>(n);
    });
}

int hostCallTotal() {
    return callLog("total", "()I", [](jclass log, jmethodID id) {
        return static_cast<int>(env()->CallStaticIntMethod(log, id));
    });
}

void resetHostCalls() {
    callLog("reset", "()V", [](jclass log, jmethodID id) {
        env()->CallStaticVoidMethod(log, id);
        return 0;
    });
}

void throwOnNextHostCall() {
    callLog("throwOnNextCall", "()V", [](jclass log, jmethodID id) {
        env()->CallStaticVoidMethod(log, id);
        return 0;
    });
}

bool lastHostCallerAlive() {
    return callLog("lastCallerAlive", "()Z", [](jclass log, jmethodID id) {
        return env()->CallStaticBooleanMethod(log, id) == JNI_TRUE;
    });
}

long residentKiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        // The second field is the resident size in pages. With 4096-byte pages, 1000 pages give
        // 4000 KiB; an unreadable file gives 0.
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace kelmora::jvmtest

// GoogleTest owns the environment once it is added and deletes it itself.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new kelmora::jvmtest::JvmEnvironment);
    return RUN_ALL_TESTS();
}
