/*
 * Maps a host method name to one of the configured addresses, logging a reason whenever it has
 * none to give.
 */
#include "platform/host_addresses.h"

#include "engine/log.h"

namespace kel {

HostAddresses configuredAddresses() { return {KELMORA_RATE_URL, KELMORA_MORE_GAMES_URL, KELMORA_SHARE_URL}; }

// The result points into the addresses argument, so that object must stay alive while the pointer
// is used.
const std::string* linkAddressFor(const HostAddresses& addresses, const std::string& method) {
    const std::string* url = method == "rateUs"      ? &addresses.rate
                             : method == "moreGames" ? &addresses.moreGames
                             : method == "shareApp"  ? &addresses.share
                                                     : nullptr;
    if (!url) {
        platformLog("host", "no such host service: " + method);
        return nullptr;
    }
    if (url->empty()) {
        platformLog("host", method + ": no address configured");
        return nullptr;
    }
    return url;
}

}  // namespace kel
