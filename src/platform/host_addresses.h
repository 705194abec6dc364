#pragma once
// Where the rate, more-games and share buttons lead. Every backend that
// opens them takes them from here, so one build setting serves all hosts.
#include <string>

namespace kel {

struct HostAddresses {
    std::string rate;       // the store's rating page
    std::string moreGames;  // the maker's other games
    std::string share;      // what sharing opens
};

// The addresses the build was configured with (KELMORA_RATE_URL,
// KELMORA_MORE_GAMES_URL, KELMORA_SHARE_URL); an empty one is unset.
HostAddresses configuredAddresses();

// The address a host method that leaves the game opens (rateUs, moreGames,
// shareApp). Null, with a log line saying why, for any other method or for
// one whose address is not configured.
const std::string* linkAddressFor(const HostAddresses& addresses, const std::string& method);

}  // namespace kel
