#pragma once
// Host services that answer nothing and write every request to the trace.
#include "platform/headless/trace.h"
#include "platform/host_services.h"

namespace kel::headless {

class RecordedHost : public HostServices {
public:
    explicit RecordedHost(Trace& trace) : trace_(trace) {}
    void call(const char* method) override { trace_.write("host", {{"method", method ? method : ""}}); }

private:
    Trace& trace_;
};

}  // namespace kel::headless
