/*
 * Seeds both random streams from one number, each with a different value.
 */
#include "engine/random.h"

namespace kel {

void seedAllRandom(uint64_t seed) {
    Random::game().seed(seed);
    Random::particles().seed(seed ^ 0x9e3779b97f4a7c15ull);
}

}  // namespace kel
