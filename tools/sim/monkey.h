#pragma once
// Monkey mode: seeded random taps, drags, long presses, back keys and
// background switches across every screen, steered into every surgery.
#include <ostream>

#include "sim/sim.h"

namespace kelmora::sim {

// Runs `events` random events. Returns 0 when nothing went wrong, 1 with a
// report naming the seed and the event number when input stayed off for
// longer than any lock of the game intends (a crash or sanitizer report
// names them through the handler installed here).
int runMonkey(const Options& options, long long events, std::ostream& trace, std::ostream& report);

}  // namespace kelmora::sim
