#pragma once
// The playthroughs the bad-asset sweep runs: made once against the whole
// pack from the surgeries' own test steps, then replayed as fixed scripts.
#include <string>
#include <vector>

namespace sweep {

struct Playthrough {
    std::string name;
    std::string scene;   // --scene; empty: start-up's title screen
    std::string script;
    bool endsWithOpenPanel;
};

std::vector<Playthrough> makePlaythroughs();

// Making them takes seconds, and the sweep runs as several processes: one
// makes them and saves them in a file that the others load.
void savePlaythroughs(const std::vector<Playthrough>& all, const std::string& file);
// Nothing if the file is missing or unreadable.
std::vector<Playthrough> loadPlaythroughs(const std::string& file);

}  // namespace sweep
