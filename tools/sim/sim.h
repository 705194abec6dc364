#pragma once
// kelmora-sim: the real game on the headless backend at a fixed 60 frames
// per second, driven by a script, writing a trace.
#include <cstdint>
#include <functional>
#include <istream>
#include <ostream>
#include <string>

#include "testing/script_player.h"

namespace kelmora::sim {

struct Options {
    std::string assets;      // asset folder
    uint64_t seed = 1;
    std::string firstScene;  // empty: the title screen, as start-up does
    int surfaceWidth = 768;  // the surface the game is shown on, in pixels
    int surfaceHeight = 1024;
    bool grownUp = false;    // a grown-up passes the parental gate (--grown-up)
    std::string dataFolder;  // --data DIR: the device's records kept there as the desktop keeps them; empty: in memory
};

// `shot FILE` renders through this; set by a build that has a renderer.
void setShotFunction(ShotFunction fn);

// Exit status: 0 done, 2 bad script or arguments.
int run(const Options& options, std::istream& script, std::ostream& trace, std::ostream& errors);

// False (with a message naming the known screens) for an unknown --scene.
bool checkFirstScene(const Options& options, std::ostream& errors);

}  // namespace kelmora::sim
