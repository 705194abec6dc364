#pragma once
// Seedable uniform random sources. The game draws from one stream; particles
// draw from their own, so that changing a particle description does not
// change which praise voice the game picks.
#include <cstdint>
#include <random>

namespace kel {

class FastRandom;

class Random {
public:
    // Both streams live in the engine context (engine_context.h).
    static Random& game();
    // Particles emit thousands of values a second: a smaller, faster source.
    static FastRandom& particles();
    // The game's own draws that no trace shows (when a patient blinks): a
    // stream of their own, so they never shift the game's stream.
    static FastRandom& life();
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

// PCG32 (a 64-bit linear congruential state, permuted output): a few
// instructions a value, statistically sound, reproducible from its seed.
class FastRandom {
public:
    explicit FastRandom(uint64_t s = 1) { seed(s); }
    void seed(uint64_t s) {
        state_ = 0;
        next32();
        state_ += s;
        next32();
    }
    uint32_t next32() {
        uint64_t old = state_;
        state_ = old * 6364136223846793005ull + kIncrement;
        auto shifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
        auto rot = static_cast<uint32_t>(old >> 59);
        return (shifted >> rot) | (shifted << ((32 - rot) & 31));
    }
    // 24 random bits: every float the range holds is equally spaced.
    float next01() { return static_cast<float>(next32() >> 8) * 0x1p-24f; }
    float nextMinus1To1() { return static_cast<float>(next32() >> 8) * 0x1p-23f - 1.0f; }

private:
    static constexpr uint64_t kIncrement = 1442695040888963407ull;
    uint64_t state_ = 0;
};

void seedAllRandom(uint64_t seed);

}  // namespace kel
