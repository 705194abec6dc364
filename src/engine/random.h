#pragma once
// Seedable uniform random source. The game draws from one stream; particles
// draw from their own, so that changing a particle description does not
// change which praise voice the game picks.
#include <cstdint>
#include <random>

namespace kel {

class Random {
public:
    static Random& game();
    static Random& particles();
    void seed(uint64_t s) { engine_.seed(s); }
    // Uniform in [0, 1).
    float next01() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine_); }
    // Uniform in [-1, 1).
    float nextMinus1To1() { return next01() * 2.0f - 1.0f; }
    // Uniform whole number in [lo, hi].
    int nextInt(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine_); }

private:
    std::mt19937_64 engine_{1};
};

void seedAllRandom(uint64_t seed);

}  // namespace kel
