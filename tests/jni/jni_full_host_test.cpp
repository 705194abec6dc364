// The Android build of AdmobHelper against a real JVM whose host activity
// (org.kelmora.test.AppActivity) has all five host methods.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/android/java_host.h"
#include "bridge_cases.h"
#include "engine/log.h"
#include "jvm_environment.h"

namespace kelmora {
namespace {

using bridgetest::BridgeCall;
using bridgetest::kBridgeCalls;
using namespace jvmtest;

class FullHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetHostCalls();
        takeJvmOutput();
        kel::setLogSink([](const std::string&) {});
    }
    void TearDown() override {
        kel::setLogSink(nullptr);
        EXPECT_FALSE(env()->ExceptionCheck()) << "a Java exception was left pending";
        std::string out = takeJvmOutput();
        EXPECT_EQ(out.find("WARNING"), std::string::npos) << "checked JNI complained:\n" << out;
    }
};

TEST_F(FullHostTest, EachFunctionCallsExactlyItsOwnHostMethodOnce) {
    for (const BridgeCall& c : kBridgeCalls) {
        SCOPED_TRACE(c.function_name);
        resetHostCalls();
        c.function();
        EXPECT_FALSE(env()->ExceptionCheck());
        EXPECT_EQ(hostCallCount(c.host_method), 1);
        EXPECT_EQ(hostCallTotal(), 1) << "another host method was called too";
    }
}

TEST_F(FullHostTest, OnlyShowAdFullScreenLogsAndOnlyAfterTheAdCall) {
    struct Line {
        std::string text;
        int adCallsWhenLogged;
    };
    std::vector<Line> lines;
    kel::setLogSink([&](const std::string& line) { lines.push_back({line, hostCallCount("showFullAd")}); });

    for (const BridgeCall& c : kBridgeCalls) {
        SCOPED_TRACE(c.function_name);
        lines.clear();
        resetHostCalls();
        c.function();
        if (c.function == &AdmobHelper::showAdFullScreen) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].text, "Android full screen called");
            EXPECT_EQ(lines[0].adCallsWhenLogged, 1) << "logged before the host was asked";
        } else {
            EXPECT_TRUE(lines.empty());
        }
    }
}

TEST_F(FullHostTest, ExceptionThrownByTheHostIsClearedAndLaterCallsWork) {
    throwOnNextHostCall();
    AdmobHelper::shareApp();
    EXPECT_FALSE(env()->ExceptionCheck());
    AdmobHelper::rateUs();
    EXPECT_EQ(hostCallCount("shareApp"), 1);
    EXPECT_EQ(hostCallCount("rateUs"), 1);
}

// A throwing host method is a failed call, logged by its name and the
// exception, once however often it throws; a method that has not thrown
// still reports success.
TEST_F(FullHostTest, ExceptionThrownByTheHostIsAFailureLoggedOnceByName) {
    std::vector<std::string> lines;
    kel::setPlatformLogSink([&](const std::string& tag, const std::string& text) { lines.push_back(tag + ": " + text); });
    struct Step {
        bool throws;
        bool succeeds;
        size_t linesAfter;
    } steps[] = {{true, false, 1}, {false, true, 1}, {true, false, 1}};
    for (const Step& s : steps) {
        if (s.throws) throwOnNextHostCall();
        EXPECT_EQ(callHostMethod("moreGames"), s.succeeds) << (s.throws ? "a throwing call" : "a clean call");
        EXPECT_FALSE(env()->ExceptionCheck());
        EXPECT_EQ(lines.size(), s.linesAfter);
    }
    kel::setPlatformLogSink(nullptr);
    EXPECT_EQ(hostCallCount("moreGames"), 3);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("host: moreGames threw java.lang.IllegalStateException: host failed in moreGames", 0), 0u)
        << lines[0];
}

// The game's requests reach the host through the host services the entry
// installed, not through a path of their own.
TEST_F(FullHostTest, RequestsGoThroughTheInstalledJavaHostServices) {
    kel::HostServices* installed = kel::hostServices();
    ASSERT_NE(dynamic_cast<JavaHostServices*>(installed), nullptr) << "the entry did not install the Java host";
    kel::setHostServices(nullptr);
    bridgetest::callAllBridgeFunctions();
    kel::setHostServices(installed);
    EXPECT_EQ(hostCallTotal(), 0) << "a request bypassed the host services";
    AdmobHelper::rateUs();
    EXPECT_EQ(hostCallCount("rateUs"), 1);
}

TEST_F(FullHostTest, NativeThreadIsAttachedForTheCallAndDetachedWhenItEnds) {
    std::thread worker([] { AdmobHelper::moreGames(); });
    worker.join();
    EXPECT_EQ(hostCallCount("moreGames"), 1);
    EXPECT_FALSE(lastHostCallerAlive()) << "the native thread is still attached to the VM";
}

TEST_F(FullHostTest, WithoutAJavaVmNothingIsCalledButTheAdLineIsStillLogged) {
    std::vector<std::string> lines;
    kel::setLogSink([&](const std::string& line) { lines.push_back(line); });
    setJavaVM(nullptr);
    bridgetest::callAllBridgeFunctions();
    setJavaVM(vm());
    EXPECT_EQ(hostCallTotal(), 0);
    EXPECT_EQ(lines, std::vector<std::string>{"Android full screen called"});
}

// Checked JNI reports a frame that holds more local references than it
// planned for (at least one 32-entry block), so one class reference left
// behind per call would be reported within the first few dozen calls.
TEST_F(FullHostTest, TenThousandCallsLeaveNoLocalReferenceBehind) {
    kel::setLogSink([](const std::string&) {});
    ASSERT_EQ(env()->PushLocalFrame(4), JNI_OK);
    for (int i = 0; i < 10000 / 5; ++i) bridgetest::callAllBridgeFunctions();
    jstring probe = env()->NewStringUTF("probe");  // one more JNI call, so the check runs
    env()->DeleteLocalRef(probe);
    env()->PopLocalFrame(nullptr);
    EXPECT_EQ(hostCallTotal(), 10000);
}

// The no-warning checks above are only worth something if checked JNI really
// reports these faults through the captured output; prove it on purpose-made
// faults.
TEST(CheckedJniDetector, ReportsLeakedLocalReferencesAndUncheckedExceptions) {
    struct Fault {
        const char* name;
        void (*provoke)(JNIEnv*);
    };
    const Fault faults[] = {
        {"local references left in a frame",
         [](JNIEnv* e) {
             e->PushLocalFrame(4);
             for (int i = 0; i < 40; ++i) e->NewStringUTF("leak");
             e->PopLocalFrame(nullptr);
         }},
        {"call not followed by an exception check",
         [](JNIEnv* e) {
             jclass host = e->FindClass("org/kelmora/test/AppActivity");
             e->ExceptionClear();
             jmethodID rate = e->GetStaticMethodID(host, "rateUs", "()V");
             e->ExceptionClear();
             e->CallStaticVoidMethod(host, rate);
             jclass again = e->FindClass("org/kelmora/test/AppActivity");  // no ExceptionCheck before it
             e->ExceptionClear();
             e->DeleteLocalRef(again);
             e->DeleteLocalRef(host);
         }},
    };
    QuietJvmOutput quiet;
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        takeJvmOutput();
        f.provoke(env());
        EXPECT_NE(takeJvmOutput().find("WARNING"), std::string::npos) << "checked JNI stayed silent";
    }
}

}  // namespace
}  // namespace kelmora
