// The Android build of AdmobHelper the way a device runs it: the host
// activity is not on the VM's class path but comes from the app's own class
// loader (here a URLClassLoader), a class of that loader loads the bridge
// with System.load, and the calls then come from a thread attached
// natively, which can resolve classes only through the system class loader.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/android/java_host.h"
#include "bridge_cases.h"
#include "engine/log.h"
#include "jvm_environment.h"

#if !defined(KELMORA_OWN_LOADER_CLASS_DIR) || !defined(KELMORA_BRIDGE_LIBRARY)
#error "the test needs the own-loader class folder and the path of the bridge library"
#endif

namespace kelmora {
namespace {

using bridgetest::BridgeCall;
using bridgetest::kBridgeCalls;
using namespace jvmtest;

constexpr const char* kHostClass = "org/kelmora/test/AppActivity";

// Checked JNI must stay quiet; every step checks its own exception.
bool failed(JNIEnv* e, const char* what) {
    if (!e->ExceptionCheck()) return false;
    e->ExceptionDescribe();
    e->ExceptionClear();
    ADD_FAILURE() << what << " threw";
    return true;
}

// A URLClassLoader over the folder of host classes (its parent: the system
// class loader, which does not have them).
jobject newOwnClassLoader(JNIEnv* e) {
    jclass fileClass = e->FindClass("java/io/File");
    jstring dir = e->NewStringUTF(KELMORA_OWN_LOADER_CLASS_DIR);
    jobject file = e->NewObject(fileClass, e->GetMethodID(fileClass, "<init>", "(Ljava/lang/String;)V"), dir);
    jobject uri = e->CallObjectMethod(file, e->GetMethodID(fileClass, "toURI", "()Ljava/net/URI;"));
    if (failed(e, "File.toURI")) return nullptr;
    jclass uriClass = e->FindClass("java/net/URI");
    jobject url = e->CallObjectMethod(uri, e->GetMethodID(uriClass, "toURL", "()Ljava/net/URL;"));
    if (failed(e, "URI.toURL")) return nullptr;
    jclass urlClass = e->FindClass("java/net/URL");
    jobjectArray urls = e->NewObjectArray(1, urlClass, url);
    jclass loaderClass = e->FindClass("java/net/URLClassLoader");
    jobject loader = e->NewObject(loaderClass, e->GetMethodID(loaderClass, "<init>", "([Ljava/net/URL;)V"), urls);
    if (failed(e, "new URLClassLoader")) return nullptr;
    for (jobject ref : {static_cast<jobject>(fileClass), static_cast<jobject>(dir), file, uri,
                        static_cast<jobject>(uriClass), url, static_cast<jobject>(urlClass),
                        static_cast<jobject>(urls), static_cast<jobject>(loaderClass)})
        e->DeleteLocalRef(ref);
    return loader;
}

jclass loadWith(JNIEnv* e, jobject loader, const char* binaryName) {
    jclass loaderClass = e->GetObjectClass(loader);
    jmethodID loadClass = e->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    jstring name = e->NewStringUTF(binaryName);
    auto cls = static_cast<jclass>(e->CallObjectMethod(loader, loadClass, name));
    e->DeleteLocalRef(name);
    e->DeleteLocalRef(loaderClass);
    if (failed(e, binaryName)) return nullptr;
    return cls;
}

// Whether FindClass on the calling thread sees the host class.
bool findsHostClass(JNIEnv* e) {
    jclass c = e->FindClass(kHostClass);
    if (e->ExceptionCheck()) e->ExceptionClear();
    if (!c) return false;
    e->DeleteLocalRef(c);
    return true;
}

TEST(OwnLoaderHost, ClassBoundWhenTheAppLoadsTheLibraryServesCallsFromANativeThread) {
    kel::setLogSink([](const std::string&) {});
    JNIEnv* e = env();
    ASSERT_FALSE(findsHostClass(e)) << "the host class must not be on the system class path, or this proves nothing";
    bridgetest::callAllBridgeFunctions();  // not bound yet: nothing to call, nothing left pending
    ASSERT_FALSE(e->ExceptionCheck());

    jobject loader = newOwnClassLoader(e);
    ASSERT_NE(loader, nullptr);
    jclass callLog = loadWith(e, loader, "org.kelmora.test.CallLog");
    jclass libraryLoader = loadWith(e, loader, "org.kelmora.test.LibraryLoader");
    ASSERT_NE(callLog, nullptr);
    ASSERT_NE(libraryLoader, nullptr);
    readCallLogFrom(callLog);
    resetHostCalls();

    // The app loads the bridge: its JNI_OnLoad binds the host class here.
    jstring path = e->NewStringUTF(KELMORA_BRIDGE_LIBRARY);
    e->CallStaticVoidMethod(libraryLoader, e->GetStaticMethodID(libraryLoader, "load", "(Ljava/lang/String;)V"), path);
    ASSERT_FALSE(failed(e, "System.load of the bridge"));
    e->DeleteLocalRef(path);

    bool nativeThreadFindsHost = true;
    std::thread worker([&] {
        JNIEnv* attached = javaEnv();  // attaches this thread, as the bridge does
        if (!attached) return;
        nativeThreadFindsHost = findsHostClass(attached);
        bridgetest::callAllBridgeFunctions();
    });
    worker.join();

    EXPECT_FALSE(nativeThreadFindsHost) << "a natively attached thread should not see the app's classes";
    for (const BridgeCall& c : kBridgeCalls)
        EXPECT_EQ(hostCallCount(c.host_method), 1) << c.function_name << " did not reach the host from the worker";
    EXPECT_EQ(hostCallTotal(), 5);
    EXPECT_FALSE(lastHostCallerAlive()) << "the worker thread is still attached to the VM";

    readCallLogFrom(nullptr);
    e->DeleteLocalRef(libraryLoader);
    e->DeleteLocalRef(callLog);
    e->DeleteLocalRef(loader);
    kel::setLogSink(nullptr);
    std::string out = takeJvmOutput();
    EXPECT_EQ(out.find("WARNING"), std::string::npos) << "checked JNI complained:\n" << out;
}

}  // namespace
}  // namespace kelmora
