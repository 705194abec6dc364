#pragma once
// Host services that answer nothing and write every request to the trace.
#include "platform/headless/trace.h"
#include "platform/host_services.h"

namespace kel::headless {

class RecordedHost : public HostServices {
public:
    explicit RecordedHost(Trace& trace) : trace_(trace) {}
    void call(const char* method) override { trace_.write("host", {{"method", method ? method : ""}}); }
    // Written with the gate's outcome: "passed" when a grown-up is at hand
    // (the runner's --grown-up), else "refused".
    void askGrownUp(const char* method, std::function<void()> passed) override {
        trace_.write("host", {{"method", method ? method : ""}, {"gate", grownUp_ ? "passed" : "refused"}});
        if (grownUp_ && passed) passed();
    }
    void setGrownUpPresent(bool present) { grownUp_ = present; }

private:
    Trace& trace_;
    bool grownUp_ = false;
};

}  // namespace kel::headless
