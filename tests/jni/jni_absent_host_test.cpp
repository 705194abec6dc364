// The Android build of AdmobHelper when the host class itself cannot be
// found (a wrong class path, or a host without the activity): every request
// is dropped, the NoClassDefFoundError is cleared and the VM stays usable.
#include <gtest/gtest.h>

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

TEST(AbsentHostTest, EveryRequestIsDroppedWithNothingLeftPending) {
    std::vector<std::string> lines;
    kel::setLogSink([&](const std::string& line) { lines.push_back(line); });
    takeJvmOutput();
    for (const BridgeCall& c : kBridgeCalls) {
        SCOPED_TRACE(c.function_name);
        c.function();
        EXPECT_FALSE(env()->ExceptionCheck()) << "NoClassDefFoundError left pending";
        EXPECT_EQ(hostCallTotal(), 0);  // the VM still answers JNI calls
    }
    kel::setLogSink(nullptr);
    EXPECT_EQ(lines, std::vector<std::string>{"Android full screen called"});
    std::string out = takeJvmOutput();
    EXPECT_EQ(out.find("WARNING"), std::string::npos) << "checked JNI complained:\n" << out;
}

// A renamed or missing host class drops every request, the exit dialog
// included, so binding it says so once, by the class's name.
TEST(AbsentHostTest, FailedBindIsLoggedOnceByClassName) {
    std::vector<std::string> lines;
    kel::setPlatformLogSink([&](const std::string& tag, const std::string& text) { lines.push_back(tag + ": " + text); });
    EXPECT_FALSE(bindHostActivity(env()));
    bridgetest::callAllBridgeFunctions();
    kel::setPlatformLogSink(nullptr);
    EXPECT_FALSE(env()->ExceptionCheck());
    ASSERT_EQ(lines.size(), 1u) << "the bind is logged once, and the dropped calls after it not at all";
    EXPECT_EQ(lines[0], "host: host class org/kelmora/test/NoSuchActivity not found: every host request is dropped");
}

}  // namespace
}  // namespace kelmora
