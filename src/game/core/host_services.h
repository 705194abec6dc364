#pragma once
// The host services interface lives with the platform; the game's bridge
// keeps its old names.
#include "platform/host_services.h"

namespace kelmora {
using kel::HostServices;
using kel::hostServices;
using kel::setHostServices;
}  // namespace kelmora
