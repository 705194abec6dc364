/*
 * Holds the installed services pointer in an atomic, so threads can swap and read it without a
 * data race.
 */
#include "app/host_services.h"

#include <atomic>

namespace kelmora {
namespace {
std::atomic<HostServices*> g_services{nullptr};
}

void setHostServices(HostServices* services) { g_services.store(services); }
HostServices* hostServices() { return g_services.load(); }

}  // namespace kelmora
