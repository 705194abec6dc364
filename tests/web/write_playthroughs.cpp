// Writes the three surgery playthroughs of the bad-asset sweep as runner
// scripts, so the browser tests can play exactly the same scripts in the web
// build: write_playthroughs DIR  ->  DIR/<name>.script and DIR/<name>.scene
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>

#include "sweep/playthroughs.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: write_playthroughs DIR\n";
        return 2;
    }
    const std::string dir = argv[1];
    const auto playthroughs = sweep::makePlaythroughs();
    // The steps look at the runner's dumps as they go; a node they needed
    // and did not find is a failed expectation, reported above.
    if (testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed()) {
        std::cerr << "write_playthroughs: the playthroughs could not be made\n";
        return 1;
    }
    for (const sweep::Playthrough& p : playthroughs) {
        if (!p.endsWithOpenPanel) continue;  // the surgeries only
        std::ofstream script(dir + "/" + p.name + ".script"), scene(dir + "/" + p.name + ".scene");
        script << p.script;
        scene << p.scene << "\n";
        if (!script || !scene) {
            std::cerr << "write_playthroughs: cannot write into " << dir << "\n";
            return 1;
        }
    }
    return 0;
}
