#pragma once
// The host services interface is the platform's; the game's bridge names it
// in the game's own namespace.
#include "platform/host_services.h"

namespace kelmora {
using kel::HostServices;
using kel::hostServices;
using kel::setHostServices;
}  // namespace kelmora
