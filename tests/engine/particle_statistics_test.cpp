// The particle stream and what the emitters draw from it: the statistics a
// description asks for (base plus or minus its variance, spread evenly),
// not the bits of any one generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine_fixture.h"

namespace {
using kel::Particle;

// Both extremes start beyond reach at 1e30 and -1e30, so the first value measured replaces them
// both.
struct Spread {
    double min = 1e30, max = -1e30, mean = 0, variance = 0;
};

// Works in two passes, since the squared distances need the finished mean. `value` runs twice per
// particle and must give the same answer both times. The variance divides by n, not n - 1. `ps`
// must not be empty: 0 / 0 would make the mean NaN.
template <class F>
Spread spreadOf(const std::vector<Particle>& ps, F value) {
    Spread s;
    for (const Particle& p : ps) {
        double v = value(p);
        s.min = std::min(s.min, v), s.max = std::max(s.max, v), s.mean += v;
    }
    s.mean /= static_cast<double>(ps.size());
    for (const Particle& p : ps) s.variance += (value(p) - s.mean) * (value(p) - s.mean);
    s.variance /= static_cast<double>(ps.size());
    return s;
}

// Uniform over base +- var: within the range, reaching near both ends, with
// the mean and variance (var^2 / 3) of an even spread.
void expectUniform(const Spread& s, double base, double var, size_t n, const char* what) {
    // An even spread of width 2 * var has variance (2 * var)^2 / 12 = var^2 / 3, hence sigma. The
    // slack absorbs float rounding and grows with the values: for 100 +- 40 it is 0.0141.
    double sigma = var / std::sqrt(3.0), slack = 1e-4 * (std::fabs(base) + var + 1);
    EXPECT_GE(s.min, base - var - slack) << what << " below its range";
    EXPECT_LE(s.max, base + var + slack) << what << " above its range";
    // The lowest 2.5 % of the range must be hit. With 1,500 even draws the chance of missing it is
    // about 0.975^1500, or 3e-17, so a failure here is not bad luck.
    EXPECT_LT(s.min, base - 0.95 * var) << what << " never near the bottom of its range";
    EXPECT_GT(s.max, base + 0.95 * var) << what << " never near the top of its range";
    // Allows five standard errors of the mean. For a speed of 100 +- 40 and 2,000 particles that
    // is 5 * 23.09 / 44.7, about 2.6.
    EXPECT_NEAR(s.mean, base, 5 * sigma / std::sqrt(static_cast<double>(n))) << what << ": mean off centre";
    // Catches a wrong shape that the range checks let through: a triangular spread over the same
    // range has only half this variance, far outside the 15 % allowed.
    EXPECT_NEAR(s.variance, sigma * sigma, 0.15 * sigma * sigma) << what << ": not spread evenly";
}

TEST(FastRandom, IsEvenOverItsRangesAndRepeatsItsSeed) {
    kel::FastRandom a(7), b(7), c(8);
    const int n = 200000, bins = 20;
    std::vector<int> count(bins, 0);
    double sum = 0;
    bool sameAsSeven = true, allInRange = true;
    for (int i = 0; i < n; ++i) {
        float x = a.next01();
        allInRange = allInRange && x >= 0.0f && x < 1.0f;
        // Each bin is 1/20 wide: 0.37 * 20 = 7.4 goes to bin 7, and values in [0, 1) fill bins 0
        // to 19.
        ++count[static_cast<int>(x * bins)];
        sum += x;
        if (b.next01() != x) ADD_FAILURE() << "the same seed gave another value at draw " << i;
        // One differing value settles the question. After that the && no longer draws from c here,
        // so c falls out of step with a, which cannot turn the flag back to true.
        sameAsSeven = sameAsSeven && c.next01() == x;
        float y = a.nextMinus1To1();
        // b must draw here too, though its value is dropped, or its next next01() would be
        // compared with a different point of a's stream.
        b.nextMinus1To1();
        c.nextMinus1To1();
        allInRange = allInRange && y >= -1.0f && y < 1.0f;
    }
    EXPECT_TRUE(allInRange) << "a value fell outside [0, 1) or [-1, 1)";
    EXPECT_FALSE(sameAsSeven) << "seeds 7 and 8 gave the same stream";
    // The mean of 200,000 even draws has a standard error of 0.289 / 447, about 0.00065, so 0.005
    // leaves more than seven of them.
    EXPECT_NEAR(sum / n, 0.5, 0.005);
    double chi2 = 0, expected = static_cast<double>(n) / bins;
    for (int k : count) chi2 += (k - expected) * (k - expected) / expected;
    EXPECT_LT(chi2, 43.8) << "bins of [0, 1) unevenly filled (chi-square, 19 degrees, 0.1 %)";
}

class ParticleEmissionTest : public EngineTest {
protected:
    // Emits about 2,000 particles in one update of `age` seconds, so every
    // particle is exactly that old and its start values can be read back.
    std::vector<Particle> emitMany(kel::ParticleConfig c) {
        c.maxParticles = 10000;
        // The shortest life, 0.5 s, is longer than `age`, so no particle has died yet and the
        // short lives are not missing from the sample.
        c.life = 1, c.lifeVar = 0.5f;
        auto* layer = runLayer();
        auto* ps = layer->addChild(kel::ParticleSystem::createWithConfig(c, "stats"));
        ps->update(age);
        return ps->particles();
    }
    // Serves both as the update step and as the time the tests undo. A longer age changes the
    // particle count they expect, and from 0.5 s on particles would die before being measured.
    const float age = 0.2f;
};

TEST_F(ParticleEmissionTest, GravityEmitterSpreadsEveryValueAsItsDescriptionAsks) {
    kel::ParticleConfig c;
    c.emitterType = 0;
    c.angle = 90, c.angleVar = 30;
    c.speed = 100, c.speedVar = 40;
    c.sourcePosVar = {25, 0};
    c.startSize = 20, c.startSizeVar = 6, c.endSize = 4, c.endSizeVar = 2;
    // Red stays within 0.25 to 0.75, clear of the limits at 0 and 1, so clamping cannot bend the
    // even spread checked below.
    c.startColor = {0.5f, 0.5f, 1, 1}, c.startColorVar = {0.25f, 0, 0, 0};
    c.startSpin = 10, c.startSpinVar = 5;
    auto ps = emitMany(c);
    const size_t n = ps.size();
    ASSERT_GT(n, 1500u);
    ASSERT_LT(n, 2500u);
    expectUniform(spreadOf(ps, [&](const Particle& p) { return p.timeToLive + age; }), 1, 0.5, n, "life");
    // No gravity, no acceleration: the velocity stays as emitted.
    expectUniform(spreadOf(ps, [](const Particle& p) { return std::hypot(p.dir.x, p.dir.y); }), 100, 40, n, "speed");
    // Angles from 60 to 120 degrees stay clear of the jump of atan2 at +-180, so they can be
    // averaged as plain numbers.
    expectUniform(spreadOf(ps, [](const Particle& p) { return std::atan2(p.dir.y, p.dir.x) * 180 / M_PI; }), 90, 30,
                  n, "angle");
    expectUniform(spreadOf(ps, [&](const Particle& p) { return p.pos.x - p.dir.x * age; }), 0, 25, n, "start x");
    expectUniform(spreadOf(ps, [&](const Particle& p) { return p.size - p.deltaSize * age; }), 20, 6, n, "start size");
    // Looks forward instead of back: size now plus its rate over the remaining life. From 20 to 4
    // in 1 s the rate is -16; at 0.2 s the size is 16.8, and 16.8 - 16 * 0.8 = 4.
    expectUniform(spreadOf(ps, [&](const Particle& p) { return p.size + p.deltaSize * p.timeToLive; }), 4, 2, n,
                  "end size");
    expectUniform(spreadOf(ps, [&](const Particle& p) { return p.color.r - p.deltaColor.r * age; }), 0.5, 0.25, n,
                  "start red");
    expectUniform(spreadOf(ps, [&](const Particle& p) { return p.rotation - p.deltaRotation * age; }), 10, 5, n,
                  "start spin");
    // What does not vary is exactly its base.
    for (const Particle& p : ps) {
        // Exact equality relies on the single update: it adds dir.y * age to 0 once, and the same
        // product is taken off here.
        ASSERT_EQ(p.pos.y - p.dir.y * age, 0.0f) << "y varied without a variance";
        ASSERT_FLOAT_EQ(p.color.g - p.deltaColor.g * age, 0.5f) << "green varied without a variance";
    }
}

TEST_F(ParticleEmissionTest, ColoursAreKeptBetweenNoneAndFull) {
    kel::ParticleConfig c;
    c.startColor = {0.9f, 0.1f, 1, 1}, c.startColorVar = {0.5f, 0.5f, 0, 0};
    auto ps = emitMany(c);
    int clampedHigh = 0, clampedLow = 0;
    for (const Particle& p : ps) {
        float r = p.color.r - p.deltaColor.r * age, g = p.color.g - p.deltaColor.g * age;
        ASSERT_LE(r, 1.0001f);
        ASSERT_GE(g, -0.0001f);
        // Red passes 1 when the draw from [-1, 1) is above 0.2, which is 0.8 of a width of 2, or
        // 40 %.
        clampedHigh += r > 0.9999f;
        clampedLow += g < 0.0001f;
    }
    // 0.9 + 0.5 * [-1, 1) passes 1 for 40 % of draws; 0.1 - ... passes 0 for 40 %.
    EXPECT_NEAR(clampedHigh, 0.4 * static_cast<double>(ps.size()), 0.05 * static_cast<double>(ps.size()));
    // The 5 % margin is about 100 of 2,000 particles, while chance alone moves such a count by
    // about 22.
    EXPECT_NEAR(clampedLow, 0.4 * static_cast<double>(ps.size()), 0.05 * static_cast<double>(ps.size()));
}

TEST_F(ParticleEmissionTest, RadialEmitterSpreadsAndTurnsItsParticlesOnTheirCircle) {
    kel::ParticleConfig c;
    c.emitterType = 1;
    c.angle = 0, c.angleVar = 180;
    c.maxRadius = 100, c.maxRadiusVar = 20;
    c.minRadius = 10, c.minRadiusVar = 5;
    c.rotatePerSecond = 180, c.rotatePerSecondVar = 60;
    auto ps = emitMany(c);
    const size_t n = ps.size();
    const double toDegrees = 180 / M_PI;
    expectUniform(spreadOf(ps, [&](const Particle& p) { return (p.angle - p.degreesPerSecond * age) * toDegrees; }), 0,
                  180, n, "start angle");
    // `degreesPerSecond` holds radians per second despite its name, so it is converted before
    // being compared with the description's 180 +- 60.
    expectUniform(spreadOf(ps, [](const Particle& p) { return p.degreesPerSecond * 180 / M_PI; }), 180, 60, n,
                  "turn rate");
    expectUniform(spreadOf(ps, [&](const Particle& p) { return p.radius - p.deltaRadius * age; }), 100, 20, n,
                  "start radius");

    // Turned frame by frame for a second and a half (a turn of up to 360
    // degrees), frames of two lengths in turn, every particle stays at its
    // own angle and radius.
    auto* layer = runLayer();
    // A life of 3 s outlasts the 1.5 s simulated, so the oldest particles, which have turned
    // furthest, are still there to be checked.
    c.maxParticles = 50, c.life = 3, c.lifeVar = 0;
    auto* system = layer->addChild(kel::ParticleSystem::createWithConfig(c, "turning"));
    // 30 frames of 1/30 s and 30 of 1/60 s make 1.5 s. The changing length shows up a turn worked
    // out for one fixed step.
    for (int f = 0; f < 60; ++f) system->update(f % 2 ? 1.0f / 60 : 1.0f / 30);
    ASSERT_FALSE(system->particles().empty());
    for (const Particle& p : system->particles()) {
        // Compares the position with one computed afresh from angle and radius, so error that
        // builds up over the frames shows. The allowance is 0.1 for a radius of 100.
        EXPECT_NEAR(p.pos.x, -std::cos(p.angle) * p.radius, 1e-3 * c.maxRadius) << "off its angle";
        EXPECT_NEAR(p.pos.y, -std::sin(p.angle) * p.radius, 1e-3 * c.maxRadius) << "off its angle";
    }
}

}  // namespace
