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

// Stepping mode (--step): one launch that a test moves forward a piece at a
// time instead of replaying its whole script at every look. Everything
// goes through `channel`, a stream socket: script lines, then a control
// line that plays them and answers with one line:
//   @end TRACE ERRORS    ends a copy of the run here (fork), as a script that
//                        stopped here ends: its trace goes on in TRACE, its
//                        standard error in ERRORS; answers "ended STATUS"
//                        with the copy's exit status
//   @look TRACE ERRORS   the same with a dump first
//   @branch TRACE ERRORS a copy that keeps going, stepped through its own
//                        socket, which comes with the answer "branched"
//                        (SCM_RIGHTS); its trace and errors go on in the files
// A bad line answers "error MESSAGE" with nothing of the piece played; a
// failed command answers the same, and the run stays where it stopped. The
// trace so far is in `tracePath`, written out before every answer. Ends at
// once, with nothing more written, when the channel closes. Copies share
// the --data folder, if any, as they share nothing else.
int step(const Options& options, int channel, const std::string& tracePath, std::ostream& errors);

// False (with a message naming the known screens) for an unknown --scene.
bool checkFirstScene(const Options& options, std::ostream& errors);

}  // namespace kelmora::sim
