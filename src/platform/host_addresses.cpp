#include "platform/host_addresses.h"

namespace kel {

HostAddresses configuredAddresses() { return {KELMORA_RATE_URL, KELMORA_MORE_GAMES_URL, KELMORA_SHARE_URL}; }

}  // namespace kel
