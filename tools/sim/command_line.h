#pragma once
// The runner's command line, shared by every build of it (they differ only
// in what draws the `shot` pictures).
#include <string>

namespace kelmora::sim {

// Parses the arguments, runs the script (or the monkey) and returns the exit
// status: 0 done, 2 bad script or arguments. `program` names the binary in messages.
int runCommandLine(const std::string& program, int argc, char** argv);

}  // namespace kelmora::sim
