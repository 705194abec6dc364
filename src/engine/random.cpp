/*
 * One seed restarts all three streams, XORed so no two share it.
 */
#include "engine/random.h"

namespace kel {

void seedAllRandom(uint64_t seed) {
    Random::game().seed(seed);
    Random::particles().seed(seed ^ 0x9e3779b97f4a7c15ull);
    Random::life().seed(seed ^ 0xc2b2ae3d27d4eb4full);
}

}  // namespace kel
