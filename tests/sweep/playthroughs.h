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

}  // namespace sweep
