// Writes the three surgery playthroughs of the bad-asset sweep as runner
// scripts, so the browser tests can play exactly the same scripts in the web
// build: write_playthroughs DIR [W H]  ->  DIR/<name>.script and DIR/<name>.scene
// With a surface size the playthroughs are made on that shape (a tall
// phone moves the tray), for a page of that shape to play.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "sim/sim_harness.h"
#include "sweep/playthroughs.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::cerr << "usage: write_playthroughs DIR [WIDTH HEIGHT]\n";
        return 2;
    }
    const std::string dir = argv[1];
    if (argc == 4) simtest::setDefaultSurface(std::atoi(argv[2]), std::atoi(argv[3]));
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
