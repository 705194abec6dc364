/*
 * Holds the installed services in one atomic pointer, which threads can swap or read.
 */
#include "platform/host_services.h"

#include <atomic>

namespace kel {
namespace {
std::atomic<HostServices*> g_services{nullptr};
}

void setHostServices(HostServices* services) { g_services.store(services); }
HostServices* hostServices() { return g_services.load(); }

}  // namespace kel
