// The Android build of AdmobHelper against a host activity
// (org.kelmora.test.PartialActivity) that has shareApp and rateUs only:
// showFullAd and moreGames exist with the wrong shape and extiDialog not at
// all. Missing methods must be skipped without leaving a Java exception or a
// local reference behind.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bridge_cases.h"
#include "platform/android/java_host.h"
#include "engine/log.h"
#include "jvm_environment.h"

namespace kelmora {
namespace {

using bridgetest::BridgeCall;
using bridgetest::kBridgeCalls;
using namespace jvmtest;

// AddressSanitizer keeps freed blocks in quarantine, so under it the resident
// size grows with every allocation and says nothing about leaks; the
// checked-JNI checks still hold there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentSizeTellsLeaks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kResidentSizeTellsLeaks = false;
#else
constexpr bool kResidentSizeTellsLeaks = true;
#endif
#else
constexpr bool kResidentSizeTellsLeaks = true;
#endif

bool hostHas(const char* method) {
    return std::string(method) == "shareApp" || std::string(method) == "rateUs";
}

class PartialHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetHostCalls();
        takeJvmOutput();
        kel::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        kel::setLogSink(nullptr);
        EXPECT_FALSE(env()->ExceptionCheck()) << "a Java exception was left pending";
        std::string out = takeJvmOutput();
        EXPECT_EQ(out.find("WARNING"), std::string::npos) << "checked JNI complained:\n" << out;
    }
    std::vector<std::string> lines;
};

TEST_F(PartialHostTest, MissingMethodsAreSkippedAndTheNextCallStillReachesTheHost) {
    for (const BridgeCall& c : kBridgeCalls) {
        SCOPED_TRACE(c.function_name);
        resetHostCalls();
        c.function();
        EXPECT_FALSE(env()->ExceptionCheck()) << "lookup failure left its exception pending";
        EXPECT_EQ(hostCallTotal(), hostHas(c.host_method) ? 1 : 0);
        AdmobHelper::shareApp();
        EXPECT_EQ(hostCallCount("shareApp"), c.host_method == std::string("shareApp") ? 2 : 1)
            << "a call after it did not reach the host";
    }
}

// Binding names each host method the host lacks, once.
TEST_F(PartialHostTest, BindingLogsEachMissingMethodByName) {
    std::vector<std::string> found;
    kel::setPlatformLogSink([&](const std::string& tag, const std::string& text) { found.push_back(tag + ": " + text); });
    EXPECT_TRUE(bindHostActivity(env()));
    bridgetest::callAllBridgeFunctions();
    kel::setPlatformLogSink(nullptr);
    const std::vector<std::string> expected = {
        "host: org/kelmora/test/PartialActivity has no static void showFullAd(): that request is dropped",
        "host: org/kelmora/test/PartialActivity has no static void extiDialog(): that request is dropped",
        "host: org/kelmora/test/PartialActivity has no static void moreGames(): that request is dropped",
    };
    EXPECT_EQ(found, expected);
}

TEST_F(PartialHostTest, AdLineIsLoggedEvenThoughTheHostHasNoAdMethod) {
    AdmobHelper::showAdFullScreen();
    EXPECT_EQ(lines, std::vector<std::string>{"Android full screen called"});
}

// Fails the test as soon as checked JNI has complained: once references
// leak, every further JNI call gets slower, so a leaking build must stop
// early rather than crawl through the remaining calls.
void expectCheckedJniQuiet(const char* when) {
    std::string out = takeJvmOutput();
    if (out.find("WARNING") != std::string::npos)
        FAIL() << "checked JNI complained " << when << ":\n" << out.substr(0, 2000);
}

// Many calls with most methods missing: every failed lookup makes a Java
// error object, so a lost clear or a kept reference shows up here as a
// checked-JNI warning or as growth. Warmed up first so the JIT has settled
// before the resident size is taken (the Java heap is fixed and pre-touched).
TEST_F(PartialHostTest, HundredThousandCallsOfEachFunctionNeitherWarnNorGrow) {
    constexpr int kCalls = 100000;
    constexpr int kCheckEvery = 1000;
    constexpr long kAllowedGrowthKiB = 4096;
    for (int i = 0; i < 2000; ++i) bridgetest::callAllBridgeFunctions();
    ASSERT_NO_FATAL_FAILURE(expectCheckedJniQuiet("during the warm-up"));
    resetHostCalls();
    long adLines = 0;  // counted, not kept, so the log does not grow the process
    kel::setLogSink([&](const std::string&) { ++adLines; });

    const long before = residentKiB();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 1; i <= kCalls; ++i) {
        bridgetest::callAllBridgeFunctions();
        if (i % kCheckEvery == 0) {
            std::string when = "within " + std::to_string(i) + " calls of each";
            ASSERT_NO_FATAL_FAILURE(expectCheckedJniQuiet(when.c_str()));
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long after = residentKiB();

    std::printf("[ figures  ] %d calls of each function: %.2f s, resident %ld KiB -> %ld KiB (%+ld KiB)\n",
                kCalls, seconds, before, after, after - before);
    RecordProperty("rss_before_kib", std::to_string(before));
    RecordProperty("rss_after_kib", std::to_string(after));

    EXPECT_EQ(hostCallCount("shareApp"), kCalls);
    EXPECT_EQ(hostCallCount("rateUs"), kCalls);
    EXPECT_EQ(hostCallTotal(), 2 * kCalls);
    EXPECT_EQ(adLines, kCalls);
    if (kResidentSizeTellsLeaks) {
        EXPECT_LT(after - before, kAllowedGrowthKiB) << "the process grew while making the calls";
    }
}

}  // namespace
}  // namespace kelmora
