#pragma once
// The floor the engine's particle update is held to: the same work written
// as a bare loop. Each effect is a flat vector of particles; every frame it
// emits at the engine's rate, drawing the engine's values in the engine's
// order from its own copy of the particle random stream (a draw only where
// a description varies), ages every particle, drops the dead and moves and
// fades the living with the engine's arithmetic.
//
// Started beside the engine's effects before their first frame, with a copy
// of the stream they draw from, and stepped with them frame for frame, it
// holds the very particles the engine holds, bit for bit (`sameAs` checks
// it), so the two timings are of the same work. What the floor leaves out
// is only the engine's own structure around that work: the node tree, a
// virtual update per effect, the bookkeeping of effects that finish.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/particles.h"
#include "engine/random.h"

namespace bench {

class ParticleFloor {
public:
    explicit ParticleFloor(const kel::FastRandom& stream) : random_(stream) {}

    void add(const kel::ParticleConfig& c) {
        Effect e;
        e.c = c;
        const float life = c.life > 0 ? c.life : 0.001f;
        e.emitRate = static_cast<float>(c.maxParticles) / life;
        e.particles.reserve(static_cast<size_t>(std::max(0, c.maxParticles)));
        effects_.push_back(std::move(e));
    }

    void step(float dt) {
        for (Effect& e : effects_) stepEffect(e, dt);
    }

    size_t size() const {
        size_t n = 0;
        for (const Effect& e : effects_) n += e.particles.size();
        return n;
    }

    // True when every effect holds exactly the particles of the engine's
    // effect at the same place, in the same order.
    bool sameAs(const std::vector<kel::ParticleSystem*>& systems) const {
        if (systems.size() != effects_.size()) return false;
        for (size_t i = 0; i < systems.size(); ++i) {
            const auto& mine = effects_[i].particles;
            const auto& theirs = systems[i]->particles();
            if (mine.size() != theirs.size() ||
                (!mine.empty() && std::memcmp(mine.data(), theirs.data(), mine.size() * sizeof(kel::Particle)) != 0))
                return false;
        }
        return true;
    }

private:
    static constexpr float kDegToRad = 3.14159265358979f / 180.0f;

    struct Effect {
        kel::ParticleConfig c;
        float emitRate = 0, emitCounter = 0, elapsed = 0;
        bool active = true;
        std::vector<kel::Particle> particles;
    };

    float vary(float base, float var) {
        return var == 0 ? base : base + var * random_.nextMinus1To1();
    }
    static float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

    // cos and sin of a small angle by their series, as the engine turns
    // radial particles (one step of a frame).
    static kel::Vec2 smallTurn(float t) {
        if (std::fabs(t) > 0.5f) return {std::cos(t), std::sin(t)};
        const float t2 = t * t;
        const float c = 1 - t2 * 0.5f * (1 - t2 * (1.0f / 12) * (1 - t2 * (1.0f / 30)));
        const float s = t * (1 - t2 * (1.0f / 6) * (1 - t2 * (1.0f / 20) * (1 - t2 * (1.0f / 42))));
        return {c, s};
    }

    void emit(Effect& e, float dt) {
        const kel::ParticleConfig& c = e.c;
        kel::Particle p;
        p.timeToLive = std::max(0.0f, vary(c.life, c.lifeVar));
        if (p.timeToLive <= 0) return;
        p.pos = {vary(0, c.sourcePosVar.x), vary(0, c.sourcePosVar.y)};
        p.color = {clamp01(vary(c.startColor.r, c.startColorVar.r)), clamp01(vary(c.startColor.g, c.startColorVar.g)),
                   clamp01(vary(c.startColor.b, c.startColorVar.b)), clamp01(vary(c.startColor.a, c.startColorVar.a))};
        const kel::Color4F end{
            clamp01(vary(c.endColor.r, c.endColorVar.r)), clamp01(vary(c.endColor.g, c.endColorVar.g)),
            clamp01(vary(c.endColor.b, c.endColorVar.b)), clamp01(vary(c.endColor.a, c.endColorVar.a))};
        const float perSecond = 1.0f / p.timeToLive;
        p.deltaColor = {(end.r - p.color.r) * perSecond, (end.g - p.color.g) * perSecond,
                        (end.b - p.color.b) * perSecond, (end.a - p.color.a) * perSecond};
        p.size = std::max(0.0f, vary(c.startSize, c.startSizeVar));
        const float endSize = c.endSize < 0 ? p.size : std::max(0.0f, vary(c.endSize, c.endSizeVar));
        p.deltaSize = (endSize - p.size) * perSecond;
        p.rotation = vary(c.startSpin, c.startSpinVar);
        p.deltaRotation = (vary(c.endSpin, c.endSpinVar) - p.rotation) * perSecond;
        const float a = vary(c.angle, c.angleVar) * kDegToRad;
        if (c.emitterType == 0) {
            const float speed = vary(c.speed, c.speedVar);
            p.dir = {std::cos(a) * speed, std::sin(a) * speed};
            p.radialAccel = vary(c.radialAccel, c.radialAccelVar);
            p.tangentialAccel = vary(c.tangentialAccel, c.tangentialAccelVar);
        } else {
            const float startRadius = vary(c.maxRadius, c.maxRadiusVar);
            p.radius = startRadius;
            p.deltaRadius = (vary(c.minRadius, c.minRadiusVar) - startRadius) * perSecond;
            p.angle = a;
            p.dir = {std::cos(a), std::sin(a)};
            p.degreesPerSecond = vary(c.rotatePerSecond, c.rotatePerSecondVar) * kDegToRad;
            p.turn = smallTurn(p.degreesPerSecond * dt);
        }
        e.particles.push_back(p);
    }

    void stepEffect(Effect& e, float dt) {
        if (e.active && e.emitRate > 0) {
            const float rate = 1.0f / e.emitRate;
            const int most = e.c.maxParticles;
            if (static_cast<int>(e.particles.size()) < most) e.emitCounter += dt;
            while (static_cast<int>(e.particles.size()) < most && e.emitCounter > rate) {
                emit(e, dt);
                e.emitCounter -= rate;
            }
            e.elapsed += dt;
            if (e.c.duration >= 0 && e.elapsed > e.c.duration) e.active = false;
        }
        const kel::Vec2 g = e.c.gravity * dt;
        if (e.c.emitterType != 0)
            age(e.particles, dt, [dt](kel::Particle& p) {
                p.angle += p.degreesPerSecond * dt;
                p.dir = {p.dir.x * p.turn.x - p.dir.y * p.turn.y, p.dir.x * p.turn.y + p.dir.y * p.turn.x};
                p.radius += p.deltaRadius * dt;
                p.pos = {-p.dir.x * p.radius, -p.dir.y * p.radius};
            });
        else
            age(e.particles, dt, [dt, g](kel::Particle& p) {
                p.dir += g;
                if (p.radialAccel != 0 || p.tangentialAccel != 0) {
                    const float len = std::sqrt(p.pos.x * p.pos.x + p.pos.y * p.pos.y);
                    if (len > 0) {
                        const kel::Vec2 radial{p.pos.x / len, p.pos.y / len};
                        const kel::Vec2 tangential{-radial.y, radial.x};
                        p.dir += (radial * p.radialAccel + tangential * p.tangentialAccel) * dt;
                    }
                }
                p.pos += p.dir * dt;
            });
    }

    // One pass: a dead particle is replaced by the last, which is then
    // stepped in its place; the living move (`move`) and fade.
    template <class Move>
    static void age(std::vector<kel::Particle>& particles, float dt, Move move) {
        size_t alive = particles.size();
        kel::Particle* ps = particles.data();
        for (size_t i = 0; i < alive;) {
            kel::Particle& p = ps[i];
            p.timeToLive -= dt;
            if (p.timeToLive <= 0) {
                p = ps[--alive];
                continue;
            }
            move(p);
            p.color.r += p.deltaColor.r * dt;
            p.color.g += p.deltaColor.g * dt;
            p.color.b += p.deltaColor.b * dt;
            p.color.a += p.deltaColor.a * dt;
            p.size = std::max(0.0f, p.size + p.deltaSize * dt);
            p.rotation += p.deltaRotation * dt;
            ++i;
        }
        particles.resize(alive);
    }

    kel::FastRandom random_;
    std::vector<Effect> effects_;
};

}  // namespace bench
