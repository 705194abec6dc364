#include "engine/random.h"

namespace kel {

Random& Random::game() {
    static Random r;
    return r;
}

FastRandom& Random::particles() {
    static FastRandom r;
    return r;
}

void seedAllRandom(uint64_t seed) {
    Random::game().seed(seed);
    Random::particles().seed(seed ^ 0x9e3779b97f4a7c15ull);
}

}  // namespace kel
