#pragma once
// Particle effects described by the XML property lists that particle
// editors export (gravity and radial emitters; texture by file name or
// embedded as gzip + base64).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/node.h"

namespace kel {

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
};

struct ParticleConfig {
    int maxParticles = 0;
    float duration = -1;  // -1: emits for ever
    int emitterType = 0;  // 0 gravity, 1 radial
    float life = 1, lifeVar = 0;
    float angle = 90, angleVar = 0;
    float speed = 0, speedVar = 0;
    Vec2 gravity;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    Vec2 sourcePosVar;
    float startSize = 10, startSizeVar = 0, endSize = -1, endSizeVar = 0;  // endSize -1: same as start
    // The variances default to none, as in a description that names none.
    Color4F startColor, startColorVar{0, 0, 0, 0}, endColor, endColorVar{0, 0, 0, 0};
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    float maxRadius = 0, maxRadiusVar = 0, minRadius = 0, minRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
    int blendSrc = 770, blendDst = 771;  // GL enums: src alpha, one minus src alpha
    std::string textureFileName;
    std::string textureImageData;  // base64 of gzip of an image, or empty
};

// Parses a description. Nothing if the XML is not a property-list dictionary.
std::optional<ParticleConfig> parseParticleDescription(const std::vector<unsigned char>& xml, std::string* error);
// base64 and gzip/zlib helpers, exposed for tests; nothing on bad input.
std::optional<std::vector<unsigned char>> decodeBase64(const std::string& text);
std::optional<std::vector<unsigned char>> inflateAny(const std::vector<unsigned char>& data, size_t limit);

struct Particle {
    Vec2 pos;
    Vec2 dir;   // gravity mode: velocity; radial mode: unit vector of `angle`, turned with it
    Vec2 turn;  // radial mode: cos and sin of the angle's step in one frame of the last frame length

    float radialAccel = 0, tangentialAccel = 0;
    float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;  // radial mode
    Color4F color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;
    float timeToLive = 0;
};

class ParticleSystem : public Node {
public:
    // Particles alive across every effect at once: past it an effect emits
    // no more until some die (logged once per effect file). The game's
    // busiest moment has about 350 (a benchmark that starts every effect of
    // the face screen at once, about 1,560); a pack of effects that
    // ask for thousands of near-immortal particles each plays at this cost.
    static constexpr size_t kMaxLiveParticles = 3000;
    // The particles alive now in every effect.
    static size_t liveParticles();
    // An embedded texture: inflated at most this many bytes, decoded at
    // most this many pixels a side (the game's own is 545 bytes, 32 x 32).
    static constexpr size_t kMaxEmbeddedTextureBytes = 256 * 1024;
    static constexpr int kMaxEmbeddedTextureSide = 512;

    ParticleSystem() = default;
    ~ParticleSystem() override;
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    // Loads `fileName` through the asset folder. A missing or malformed file
    // is logged once and gives an effect that emits nothing.
    static std::unique_ptr<ParticleSystem> create(const std::string& fileName);
    static std::unique_ptr<ParticleSystem> createWithConfig(const ParticleConfig& config, const std::string& name);

    void update(float dt) override;
    const std::string& fileName() const { return fileName_; }
    const std::vector<Particle>& particles() const { return particles_; }
    const Image* texture() const { return texture_.get(); }
    const ParticleConfig& config() const { return config_; }
    bool isActive() const { return active_; }
    // An effect with a finite duration removes itself once its last
    // particle has died.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool additiveBlend() const { return config_.blendDst == 1; }

    // Told whenever an effect joins a parent (the runner's trace).
    using AddedObserver = std::function<void(const ParticleSystem&)>;
    static void setAddedObserver(AddedObserver o);

protected:
    void onAdded() override;

private:
    void emitOne();
    [[gnu::cold, gnu::noinline]] void overBudget(float rate);

    std::string fileName_;
    ParticleConfig config_;
    std::shared_ptr<const Image> texture_;
    std::vector<Particle> particles_;
    float emitRate_ = 0;
    float emitCounter_ = 0;
    float elapsed_ = 0;
    float turnDt_ = 0;  // the frame length the particles' `turn` is for
    bool active_ = true;
    bool autoRemove_ = false;
    bool overBudgetSaid_ = false;
};

}  // namespace kel
