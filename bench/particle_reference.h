/*
 * Steps one particle effect on its own, without a node or a scene. The constructor copies the
 * description and seeds a private random engine, so the same seed and the same steps give the same
 * particles. Each update first emits what is due, then ages, moves and fades the whole vector, new
 * particles included. Particles are stored as the engine's own type, with positions relative to
 * the emitter.
 */
#pragma once
// The particle update as the engine first did it, kept as the baseline the
// engine's own update must beat: 64-bit Mersenne twister through
// uniform_real_distribution for every value (varying or not), a square root
// and two divides per gravity particle every frame, a cos and a sin per
// radial particle every frame. Same emitter rules, same descriptions.
#include <cmath>
#include <random>
#include <vector>

#include "engine/particles.h"

namespace bench {

class ReferenceParticles {
public:
    explicit ReferenceParticles(const kel::ParticleConfig& c, uint64_t seed) : c_(c), engine_(seed) {
        // A life of zero or less would make the division below useless, so it counts as a
        // millisecond. With 100 particles and a life of 2 the rate is 50 a second, which keeps the
        // pool about full.
        float life = c.life > 0 ? c.life : 0.001f;
        emitRate_ = static_cast<float>(c.maxParticles) / life;
        particles_.reserve(static_cast<size_t>(c.maxParticles));
    }
    size_t size() const { return particles_.size(); }

    void update(float dt) {
        if (emitRate_ > 0) {
            float rate = 1.0f / emitRate_;
            // Time is saved up only while there is room, so a full pool does not store a burst for
            // later. At 50 a second the interval is 0.02: a first frame of 0.0167 emits nothing,
            // the second reaches 0.0333, emits one and keeps 0.0133.
            if (static_cast<int>(particles_.size()) < c_.maxParticles) emitCounter_ += dt;
            while (static_cast<int>(particles_.size()) < c_.maxParticles && emitCounter_ > rate) {
                emitOne();
                // Paid even when emitOne adds nothing, which is what lets the loop end if every
                // new particle is born dead.
                emitCounter_ -= rate;
            }
        }
        for (size_t i = 0; i < particles_.size();) {
            kel::Particle& p = particles_[i];
            p.timeToLive -= dt;
            if (p.timeToLive <= 0) {
                // The last particle fills the gap and i stays put, so the moved one is still aged
                // in this frame. Order in the vector is not kept.
                particles_[i] = particles_.back();
                particles_.pop_back();
                continue;
            }
            if (c_.emitterType == 0) {
                kel::Vec2 radial{0, 0};
                float len = std::sqrt(p.pos.x * p.pos.x + p.pos.y * p.pos.y);
                // At the emitter's centre there is no outward direction; radial stays zero and the
                // division by zero is avoided.
                if (len > 0) radial = {p.pos.x / len, p.pos.y / len};
                kel::Vec2 tangential{-radial.y, radial.x};
                kel::Vec2 acc = c_.gravity + radial * p.radialAccel + tangential * p.tangentialAccel;
                // Velocity changes before position, so this frame's acceleration already counts in
                // this frame's move.
                p.dir += acc * dt;
                p.pos += p.dir * dt;
            } else {
                p.angle += p.degreesPerSecond * dt;
                p.radius += p.deltaRadius * dt;
                // The minus signs put the particle opposite its angle: angle 0 and radius 10 give
                // (-10, 0).
                p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
            }
            p.color.r += p.deltaColor.r * dt;
            p.color.g += p.deltaColor.g * dt;
            p.color.b += p.deltaColor.b * dt;
            p.color.a += p.deltaColor.a * dt;
            p.size = std::max(0.0f, p.size + p.deltaSize * dt);
            p.rotation += p.deltaRotation * dt;
            ++i;
        }
    }

private:
    // Maps a draw from 0..1 to -1..1, so 0.75 becomes 0.5.
    float rnd() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine_) * 2.0f - 1.0f; }
    static float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

    void emitOne() {
        constexpr float kDegToRad = 3.14159265358979f / 180.0f;
        const auto& c = c_;
        kel::Particle p;
        p.timeToLive = std::max(0.0f, c.life + c.lifeVar * rnd());
        // Leaves before the divisions by timeToLive below, and before any further draws.
        if (p.timeToLive <= 0) return;
        p.pos = {c.sourcePosVar.x * rnd(), c.sourcePosVar.y * rnd()};
        auto pick = [this](float base, float var) { return clamp01(base + var * rnd()); };
        // Braced lists are evaluated left to right, so the draws come in the order r, g, b, a.
        p.color = {pick(c.startColor.r, c.startColorVar.r), pick(c.startColor.g, c.startColorVar.g),
                   pick(c.startColor.b, c.startColorVar.b), pick(c.startColor.a, c.startColorVar.a)};
        kel::Color4F end{pick(c.endColor.r, c.endColorVar.r), pick(c.endColor.g, c.endColorVar.g),
                         pick(c.endColor.b, c.endColorVar.b), pick(c.endColor.a, c.endColorVar.a)};
        // Change per second: from 1 to 0 over a life of 2 is -0.5.
        p.deltaColor = {(end.r - p.color.r) / p.timeToLive, (end.g - p.color.g) / p.timeToLive,
                        (end.b - p.color.b) / p.timeToLive, (end.a - p.color.a) / p.timeToLive};
        p.size = std::max(0.0f, c.startSize + c.startSizeVar * rnd());
        // A negative endSize means the size stays as it started, and no random value is drawn for
        // it.
        float endSize = c.endSize < 0 ? p.size : std::max(0.0f, c.endSize + c.endSizeVar * rnd());
        p.deltaSize = (endSize - p.size) / p.timeToLive;
        p.rotation = c.startSpin + c.startSpinVar * rnd();
        p.deltaRotation = (c.endSpin + c.endSpinVar * rnd() - p.rotation) / p.timeToLive;
        float a = (c.angle + c.angleVar * rnd()) * kDegToRad;
        if (c.emitterType == 0) {
            float speed = c.speed + c.speedVar * rnd();
            p.dir = {std::cos(a) * speed, std::sin(a) * speed};
            p.radialAccel = c.radialAccel + c.radialAccelVar * rnd();
            p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * rnd();
        } else {
            float startRadius = c.maxRadius + c.maxRadiusVar * rnd();
            float endRadius = c.minRadius + c.minRadiusVar * rnd();
            p.radius = startRadius;
            p.deltaRadius = (endRadius - startRadius) / p.timeToLive;
            p.angle = a;
            p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * rnd()) * kDegToRad;
        }
        particles_.push_back(p);
    }

    kel::ParticleConfig c_;
    std::mt19937_64 engine_;
    std::vector<kel::Particle> particles_;
    float emitRate_ = 0, emitCounter_ = 0;
};

}  // namespace bench
