// The Android build of AdmobHelper when the host class itself cannot be
// found (a wrong class path, or a host without the activity): every request
// is dropped, the NoClassDefFoundError is cleared and the VM stays usable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge_cases.h"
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

}  // namespace
}  // namespace kelmora
