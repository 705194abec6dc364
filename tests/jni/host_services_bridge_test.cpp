// AdmobHelper outside the Java host (desktop, the runner, the game's tests):
// each request goes to the installed HostServices by host method name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/host_services.h"
#include "bridge_cases.h"
#include "engine/log.h"

namespace kelmora {
namespace {

using bridgetest::BridgeCall;
using bridgetest::kBridgeCalls;

// Host calls and log lines in the order they happened.
class RecordingHost : public HostServices {
public:
    void call(const char* method) override { events.push_back(std::string("call ") + method); }
    std::vector<std::string> events;
};

class HostServicesBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        kel::setLogSink([this](const std::string& line) { host.events.push_back("log " + line); });
    }
    void TearDown() override {
        setHostServices(nullptr);
        kel::setLogSink(nullptr);
    }
    RecordingHost host;
};

TEST_F(HostServicesBridgeTest, EachFunctionForwardsItsHostMethodName) {
    setHostServices(&host);
    for (const BridgeCall& c : kBridgeCalls) {
        SCOPED_TRACE(c.function_name);
        host.events.clear();
        c.function();
        std::vector<std::string> expected{std::string("call ") + c.host_method};
        if (c.function == &AdmobHelper::showAdFullScreen) expected.push_back("log Android full screen called");
        EXPECT_EQ(host.events, expected);
    }
}

// Installed first, then cleared: a cleared host must really stop receiving.
TEST_F(HostServicesBridgeTest, WithNoServicesRequestsAreDroppedButTheAdLineIsLogged) {
    setHostServices(&host);
    setHostServices(nullptr);
    EXPECT_EQ(hostServices(), nullptr);
    bridgetest::callAllBridgeFunctions();
    EXPECT_EQ(host.events, std::vector<std::string>{"log Android full screen called"});
}

}  // namespace
}  // namespace kelmora
