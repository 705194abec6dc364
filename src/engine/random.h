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
    // The standard distributions are not portable: each standard library
    // maps the engine's output its own way, so the same seed gave another
    // praise voice in the browser build than on the desktop. The mapping
    // from the engine's 64 bits is ours, the same on every platform.

    // Uniform in [0, 1): the top 24 bits, exactly representable in a float.
    float next01() { return static_cast<float>(engine_() >> 40) * (1.0f / 16777216.0f); }
    // Uniform in [-1, 1).
    float nextMinus1To1() { return next01() * 2.0f - 1.0f; }
    // Uniform whole number in [lo, hi].
    int nextInt(int lo, int hi) {
        if (hi <= lo) return lo;
        const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
        // The top 32 bits scaled to the range (the bias is below 2^-32 per value).
        return static_cast<int>(lo + static_cast<int64_t>(((engine_() >> 32) * range) >> 32));
    }

private:
    std::mt19937_64 engine_{1};
};

void seedAllRandom(uint64_t seed);

}  // namespace kel
