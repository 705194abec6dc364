/*
 * Turns an XML property list into particle effects and runs them frame by frame. The text is read
 * into a dictionary, then into a ParticleConfig with defaults and clamps, and createWithConfig
 * derives the emission rate and finds or decodes the texture. From then on update drives
 * everything: it emits what is due, steps the living in one pass and drops the dead. The effects
 * share a global count of live particles, which update and the destructor keep equal to the sum of
 * their lists, and which limits emission across them. Bad input yields an inactive effect or a
 * placeholder texture, not a failure.
 */
#include "engine/particles.h"

#include <tinyxml2.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/assets.h"
#include "engine/engine_context.h"
#include "engine/random.h"

namespace kel {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr int kMaxParticlesCap = 10000;       // a description cannot ask for more
constexpr int kMaxGLEnum = 0xffff;             // blend factors are GL enums

float rnd() { return Random::particles().nextMinus1To1(); }

using Dict = std::map<std::string, std::string>;

// Reads <plist><dict><key>k</key><real>v</real>...</dict></plist> into text values.
std::optional<Dict> readDict(const std::vector<unsigned char>& xml, std::string* error) {
    // The elements under dict form a flat run of key and value siblings. Values stay as text, so
    // num can apply a fallback later; a key that occurs twice keeps its last value.
    tinyxml2::XMLDocument doc;
    if (doc.Parse(reinterpret_cast<const char*>(xml.data()), xml.size()) != tinyxml2::XML_SUCCESS) {
        if (error) *error = std::string("not XML: ") + doc.ErrorStr();
        return std::nullopt;
    }
    auto* plist = doc.FirstChildElement("plist");
    auto* dict = plist ? plist->FirstChildElement("dict") : nullptr;
    if (!dict) {
        if (error) *error = "no <plist><dict>";
        return std::nullopt;
    }
    Dict out;
    for (auto* e = dict->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (std::string(e->Name()) != "key") continue;
        auto* value = e->NextSiblingElement();
        // A key with nothing after it ends the list; what was read before it still counts.
        if (!value) break;
        std::string type = value->Name();
        std::string text = value->GetText() ? value->GetText() : "";
        // Booleans carry their value in the element name and have no text, so they are written as
        // digits that num can parse.
        if (type == "true") text = "1";
        if (type == "false") text = "0";
        out[e->GetText() ? e->GetText() : ""] = text;
        // Moves onto the value, so that the loop's own step goes to the element after the pair.
        e = value;
    }
    return out;
}

// Gives the fallback for a key that is absent, text that does not start with a number, and
// infinities or NaN, so no non-finite value from a description reaches the simulation. Trailing
// text is ignored: "12px" reads as 12.
float num(const Dict& d, const char* key, float fallback) {
    auto it = d.find(key);
    if (it == d.end()) return fallback;
    char* end = nullptr;
    float v = std::strtof(it->second.c_str(), &end);
    if (end == it->second.c_str() || !std::isfinite(v)) return fallback;
    return v;
}

// A whole-number key, clamped into [lo, hi] while still a float: converting
// a float beyond what an int holds is undefined.
int whole(const Dict& d, const char* key, int fallback, int lo, int hi) {
    // The cast drops the fraction, so 2.9 gives 2, and a maxParticles of 20000 comes out as 10000.
    // The fallback passes through the same clamp.
    float v = std::clamp(num(d, key, static_cast<float>(fallback)), static_cast<float>(lo), static_cast<float>(hi));
    return static_cast<int>(v);
}

// The channel name is appended to the prefix, as in "startColor" giving "startColorRed". A missing
// channel takes its own fallback without affecting the other three.
Color4F color(const Dict& d, const std::string& prefix, Color4F fallback) {
    return {num(d, (prefix + "Red").c_str(), fallback.r), num(d, (prefix + "Green").c_str(), fallback.g),
            num(d, (prefix + "Blue").c_str(), fallback.b), num(d, (prefix + "Alpha").c_str(), fallback.a)};
}

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
}  // namespace

// Collects six bits per character and emits a byte once eight are there. "TWE=" brings 18 bits:
// two bytes go out, 0x4D and 0x61, and the two bits left over are dropped. Whitespace is skipped,
// the first '=' ends the data, and another foreign character refuses the whole text. Empty text
// gives an empty vector, not nullopt.
std::optional<std::vector<unsigned char>> decodeBase64(const std::string& text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::vector<unsigned char> out;
    unsigned buffer = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=' ) break;
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        int v = value(c);
        if (v < 0) return std::nullopt;
        // Old bits shift out at the top of the unsigned buffer, which is harmless: at most 12 low
        // bits are still needed at this point.
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((buffer >> bits) & 0xff));
        }
    }
    return out;
}

// Inflates chunk by chunk into a growing vector. A result counts only if the stream reached its
// proper end within the limit; partial output is never returned.
std::optional<std::vector<unsigned char>> inflateAny(const std::vector<unsigned char>& data, size_t limit) {
    if (data.empty()) return std::nullopt;
    z_stream zs{};
    // 15 + 32: accept both gzip and zlib headers.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return std::nullopt;
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = static_cast<uInt>(data.size());
    std::vector<unsigned char> out;
    unsigned char chunk[16384];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        zs.next_out = chunk;
        zs.avail_out = sizeof(chunk);
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        // The last chunk is usually part full, so what is appended is the chunk size less the
        // space inflate left.
        out.insert(out.end(), chunk, chunk + (sizeof(chunk) - zs.avail_out));
        // Checked after each chunk, so the vector passes the limit by at most one chunk before the
        // data is refused. Overwriting rc matters when this same chunk ended the stream, as it
        // would otherwise count as success.
        if (out.size() > limit) { rc = Z_MEM_ERROR; break; }
        // Input used up with room still left in the chunk means inflate has nothing more to give.
        // With a full chunk there may be output pending, so the loop goes round again.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) break;  // truncated input
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

// Fails only when readDict does. Unknown keys are ignored and missing ones take the defaults
// below, so an empty dict still parses, to an effect with maxParticles 0 that emits nothing.
std::optional<ParticleConfig> parseParticleDescription(const std::vector<unsigned char>& xml, std::string* error) {
    auto dict = readDict(xml, error);
    if (!dict) return std::nullopt;
    const Dict& d = *dict;
    ParticleConfig c;
    c.maxParticles = whole(d, "maxParticles", 0, 0, kMaxParticlesCap);
    // Negative means endless: update ends the emission only for durations of 0 or more.
    c.duration = num(d, "duration", -1);
    c.emitterType = whole(d, "emitterType", 0, 0, 1);
    c.life = num(d, "particleLifespan", 1);
    c.lifeVar = num(d, "particleLifespanVariance", 0);
    c.angle = num(d, "angle", 90);
    c.angleVar = num(d, "angleVariance", 0);
    c.speed = num(d, "speed", 0);
    c.speedVar = num(d, "speedVariance", 0);
    c.gravity = {num(d, "gravityx", 0), num(d, "gravityy", 0)};
    c.radialAccel = num(d, "radialAcceleration", 0);
    c.radialAccelVar = num(d, "radialAccelVariance", 0);
    c.tangentialAccel = num(d, "tangentialAcceleration", 0);
    c.tangentialAccelVar = num(d, "tangentialAccelVariance", 0);
    c.sourcePosVar = {num(d, "sourcePositionVariancex", 0), num(d, "sourcePositionVariancey", 0)};
    c.startSize = num(d, "startParticleSize", 10);
    c.startSizeVar = num(d, "startParticleSizeVariance", 0);
    // A negative finish size tells emitOne to keep the size the particle was born with.
    c.endSize = num(d, "finishParticleSize", -1);
    c.endSizeVar = num(d, "finishParticleSizeVariance", 0);
    c.startColor = color(d, "startColor", {1, 1, 1, 1});
    c.startColorVar = color(d, "startColorVariance", {0, 0, 0, 0});
    c.endColor = color(d, "finishColor", {1, 1, 1, 0});
    c.endColorVar = color(d, "finishColorVariance", {0, 0, 0, 0});
    c.startSpin = num(d, "rotationStart", 0);
    c.startSpinVar = num(d, "rotationStartVariance", 0);
    c.endSpin = num(d, "rotationEnd", 0);
    c.endSpinVar = num(d, "rotationEndVariance", 0);
    c.maxRadius = num(d, "maxRadius", 0);
    c.maxRadiusVar = num(d, "maxRadiusVariance", 0);
    c.minRadius = num(d, "minRadius", 0);
    c.minRadiusVar = num(d, "minRadiusVariance", 0);
    c.rotatePerSecond = num(d, "rotatePerSecond", 0);
    c.rotatePerSecondVar = num(d, "rotatePerSecondVariance", 0);
    c.blendSrc = whole(d, "blendFuncSource", 770, 0, kMaxGLEnum);
    c.blendDst = whole(d, "blendFuncDestination", 771, 0, kMaxGLEnum);
    if (auto it = d.find("textureFileName"); it != d.end()) c.textureFileName = it->second;
    if (auto it = d.find("textureImageData"); it != d.end()) c.textureImageData = it->second;
    // With neither a life nor a variance no particle could be born, as emitOne discards lifetimes
    // of 0. A life of 0 with a positive variance is kept, since some draws come out above 0.
    if (c.life <= 0 && c.lifeVar <= 0) c.life = 0.001f;
    return c;
}

// Kept in the engine context, so one observer serves all effects there and a new one replaces the
// last. An empty function turns it off, as onAdded tests before calling.
void ParticleSystem::setAddedObserver(AddedObserver o) { EngineContext::get().particleAdded = std::move(o); }

// Never returns null. If the file cannot be read or parsed, the problem is reported and the caller
// gets an inactive effect that keeps its file name, so it can be added to a tree like any other.
std::unique_ptr<ParticleSystem> ParticleSystem::create(const std::string& fileName) {
    std::string why;
    auto bytes = readAsset(fileName, &why);
    std::optional<ParticleConfig> config;
    if (!bytes) {
        reportAssetProblemOnce("particle description", fileName, why + "; the effect stays empty");
    } else {
        std::string error;
        config = parseParticleDescription(*bytes, &error);
        if (!config) reportAssetProblemOnce("particle description", fileName, "is malformed (" + error + "); the effect stays empty");
    }
    if (!config) {
        auto empty = std::make_unique<ParticleSystem>();
        empty->fileName_ = fileName;
        empty->active_ = false;
        return empty;
    }
    return createWithConfig(*config, fileName);
}

// config.maxParticles must not be negative, because it is cast to size_t for the reserve; the
// parser clamps it to 0 or more.
std::unique_ptr<ParticleSystem> ParticleSystem::createWithConfig(const ParticleConfig& config, const std::string& name) {
    auto ps = std::make_unique<ParticleSystem>();
    ps->fileName_ = name;
    ps->config_ = config;
    ps->particles_.reserve(static_cast<size_t>(config.maxParticles));
    float life = config.life > 0 ? config.life : 0.001f;
    // Births per second that would keep the effect full: 100 particles living 2 seconds give 50 a
    // second, which update turns into one every 0.02 seconds.
    ps->emitRate_ = static_cast<float>(config.maxParticles) / life;
    auto& cache = ImageCache::instance();
    // Embedded data without a file name is cached under a key made from the effect's name, so a
    // second effect of that name finds the texture and skips decoding.
    std::string key = config.textureFileName.empty() ? name + "#texture" : config.textureFileName;
    if (!config.textureImageData.empty() && !cache.contains(key)) {
        auto packed = decodeBase64(config.textureImageData);
        auto png = packed ? inflateAny(*packed, kMaxEmbeddedTextureBytes) : std::nullopt;
        // Acquired right after it is added, so that the effect holds a reference; the pointer
        // addFromMemory returns holds nothing.
        if (png && cache.addFromMemory(key, *png, kMaxEmbeddedTextureSide)) ps->texture_ = cache.acquire(key);
        if (!ps->texture_)
            reportAssetProblemOnce("particle texture", name,
                                   "has embedded image data that cannot be decoded (or is over " +
                                       std::to_string(kMaxEmbeddedTextureBytes / 1024) + " KiB inflated or " +
                                       std::to_string(kMaxEmbeddedTextureSide) + " pixels a side)");
    }
    // Reached for an image already cached, for a plain texture file, and after failed embedded
    // data. The cache answers with a placeholder if it has no image, so texture_ is set from here
    // on.
    if (!ps->texture_) ps->texture_ = cache.acquire(key);
    return ps;
}

namespace {
// Sum of the particle list sizes of all effects. It is a plain variable, so effects must be
// updated and destroyed on one thread.
size_t g_liveParticles = 0;
}  // namespace

size_t ParticleSystem::liveParticles() { return g_liveParticles; }

// Gives back this effect's share of the budget when it goes while particles are still alive.
ParticleSystem::~ParticleSystem() { g_liveParticles -= particles_.size(); }

void ParticleSystem::onAdded() {
    if (const AddedObserver& observer = EngineContext::get().particleAdded) observer(*this);
}

namespace {
// base + var * a uniform draw in [-1, 1); no draw when nothing varies.
float vary(float base, float var) { return var == 0 ? base : base + var * rnd(); }

// cos and sin of a small turn (a particle's angle step in one frame) by
// their series, as accurate as float for steps up to half a radian.
Vec2 smallTurn(float t) {
    if (std::fabs(t) > 0.5f) return {std::cos(t), std::sin(t)};
    // Series nested to save multiplications: cos runs to the sixth power and sin to the seventh.
    // At 0.5, the largest step taken here, the first term left out of cos is about 1e-7.
    const float t2 = t * t;
    const float c = 1 - t2 * 0.5f * (1 - t2 * (1.0f / 12) * (1 - t2 * (1.0f / 30)));
    const float s = t * (1 - t2 * (1.0f / 6) * (1 - t2 * (1.0f / 20) * (1 - t2 * (1.0f / 42))));
    return {c, s};
}
// Ages every particle by dt, drops the dead (the last takes a dead one's
// place and is stepped there) and moves and fades the living.
template <class Move>
void stepParticles(std::vector<Particle>& particles, float dt, Move move) {
    size_t alive = particles.size();
    Particle* ps = particles.data();
    for (size_t i = 0; i < alive;) {
        Particle& p = ps[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The one moved in comes from beyond i and has not been stepped yet, so i stays put
            // and it is aged next. With three particles and the first dead, the third goes to slot
            // 0 and alive becomes 2. List order is therefore not kept.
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

}  // namespace

// Draws a particle's start and end values and stores the difference as a rate per second, so that
// stepping needs only additions. The draws share one random sequence, so reordering them changes
// the particles that follow.
void ParticleSystem::emitOne() {
    const auto& c = config_;
    Particle p;
    p.timeToLive = std::max(0.0f, vary(c.life, c.lifeVar));
    // A lifetime of 0 has no rate of change to divide by. Nothing is born, but update still
    // charges the interval for it.
    if (p.timeToLive <= 0) return;
    p.pos = {vary(0, c.sourcePosVar.x), vary(0, c.sourcePosVar.y)};
    auto pick = [](float base, float var) { return clamp01(vary(base, var)); };
    p.color = {pick(c.startColor.r, c.startColorVar.r), pick(c.startColor.g, c.startColorVar.g),
               pick(c.startColor.b, c.startColorVar.b), pick(c.startColor.a, c.startColorVar.a)};
    Color4F end{pick(c.endColor.r, c.endColorVar.r), pick(c.endColor.g, c.endColorVar.g),
                pick(c.endColor.b, c.endColorVar.b), pick(c.endColor.a, c.endColorVar.a)};
    // Scales a whole-life change to one second: shrinking from 10 to 0 over 2 seconds gives a
    // deltaSize of -5.
    const float perSecond = 1.0f / p.timeToLive;
    p.deltaColor = {(end.r - p.color.r) * perSecond, (end.g - p.color.g) * perSecond,
                    (end.b - p.color.b) * perSecond, (end.a - p.color.a) * perSecond};
    p.size = std::max(0.0f, vary(c.startSize, c.startSizeVar));
    float endSize = c.endSize < 0 ? p.size : std::max(0.0f, vary(c.endSize, c.endSizeVar));
    p.deltaSize = (endSize - p.size) * perSecond;
    p.rotation = vary(c.startSpin, c.startSpinVar);
    p.deltaRotation = (vary(c.endSpin, c.endSpinVar) - p.rotation) * perSecond;
    float a = vary(c.angle, c.angleVar) * kDegToRad;
    // Type 0 moves by velocity and accelerations; the other type circles the emitter on a changing
    // radius.
    if (c.emitterType == 0) {
        float speed = vary(c.speed, c.speedVar);
        p.dir = {std::cos(a) * speed, std::sin(a) * speed};
        p.radialAccel = vary(c.radialAccel, c.radialAccelVar);
        p.tangentialAccel = vary(c.tangentialAccel, c.tangentialAccelVar);
    } else {
        float startRadius = vary(c.maxRadius, c.maxRadiusVar);
        float endRadius = vary(c.minRadius, c.minRadiusVar);
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) * perSecond;
        p.angle = a;
        p.dir = {std::cos(a), std::sin(a)};
        // Holds radians per second despite its name, after the conversion: 180 in the description
        // is stored as about 3.14.
        p.degreesPerSecond = vary(c.rotatePerSecond, c.rotatePerSecondVar) * kDegToRad;
        // turnDt_ already matches the running frame, because update refreshes it before emitting.
        p.turn = smallTurn(p.degreesPerSecond * turnDt_);
    }
    particles_.push_back(p);
}

// Over the budget: what would have come out now is dropped, not saved up
// for a burst once others die. Out of the update's way: the game never
// comes here.
void ParticleSystem::overBudget(float rate) {
    // At most one interval stays owed. With a rate of 0.02 and 0.5 seconds saved, the next frame
    // of 0.016 emits one particle instead of 25.
    emitCounter_ = std::min(emitCounter_, rate);
    // The flag also spares building the message again on each frame spent at the budget.
    if (overBudgetSaid_) return;
    overBudgetSaid_ = true;
    reportAssetProblemOnce("particle effect", fileName_,
                           "reaches the budget of " + std::to_string(kMaxLiveParticles) +
                               " live particles across all effects; it emits fewer");
}

// The order matters: turns are refreshed before births, births come before stepping, and the
// global count is settled last. New particles are thus aged and moved by a full dt in the frame
// they appear.
void ParticleSystem::update(float dt) {
    // Frames mostly last the same: the particles' turns are worked out
    // again only when the frame length changes.
    if (config_.emitterType != 0 && dt != turnDt_) {
        turnDt_ = dt;
        for (Particle& p : particles_) p.turn = smallTurn(p.degreesPerSecond * dt);
    }
    const size_t before = particles_.size();
    if (active_ && emitRate_ > 0) {
        float rate = 1.0f / emitRate_;
        // Time is not saved up while the effect is full, so deaths are not followed by a burst.
        if (static_cast<int>(particles_.size()) < config_.maxParticles) emitCounter_ += dt;
        // Room left under the budget for this frame's new particles.
        const size_t room = g_liveParticles < kMaxLiveParticles ? kMaxLiveParticles - g_liveParticles : 0;
        // With an interval of 0.02 and a dt of 0.05, two are emitted and 0.01 carries over to the
        // next frame.
        while (static_cast<int>(particles_.size()) < config_.maxParticles && emitCounter_ > rate) {
            // The global count stands still during this loop, so this frame's births are measured
            // as growth since before.
            if (particles_.size() - before >= room) {
                overBudget(rate);
                break;
            }
            emitOne();
            emitCounter_ -= rate;
        }
        elapsed_ += dt;
        // Tested after emitting, so a duration of 0 still gets one frame of births. Particles
        // already out live on to their own end.
        if (config_.duration >= 0 && elapsed_ > config_.duration) active_ = false;
    }
    // One pass over the particles per frame (they are many and large): a
    // dead one is replaced by the last, which is then stepped in its place.
    if (config_.emitterType == 0) {
        const Vec2 gravityStep = config_.gravity * dt;
        stepParticles(particles_, dt, [&](Particle& p) {
            p.dir += gravityStep;
            // Pulled towards or round the emitter: only then is the
            // direction from it (a square root and a divide) needed.
            if (p.radialAccel != 0 || p.tangentialAccel != 0) {
                float len = std::sqrt(p.pos.x * p.pos.x + p.pos.y * p.pos.y);
                // A particle exactly on the emitter has no direction from it, and dividing by 0
                // would spoil its position for good.
                if (len > 0) {
                    Vec2 radial{p.pos.x / len, p.pos.y / len};
                    // The radial direction turned by a quarter: (1, 0) gives (0, 1).
                    Vec2 tangential{-radial.y, radial.x};
                    p.dir += (radial * p.radialAccel + tangential * p.tangentialAccel) * dt;
                }
            }
            p.pos += p.dir * dt;
        });
    } else {
        stepParticles(particles_, dt, [dt](Particle& p) {
            // The unit vector turns with the angle, so no cos and sin per frame.
            p.angle += p.degreesPerSecond * dt;
            // Rotates dir by the precomputed cos and sin in turn, which is why turn has to match
            // dt.
            p.dir = {p.dir.x * p.turn.x - p.dir.y * p.turn.y, p.dir.x * p.turn.y + p.dir.y * p.turn.x};
            p.radius += p.deltaRadius * dt;
            // The particle sits opposite its angle: angle 0 with radius 10 puts it at (-10, 0).
            p.pos = {-p.dir.x * p.radius, -p.dir.y * p.radius};
        });
    }
    // Swaps this effect's old share for its new one, births and deaths together. Subtracting first
    // cannot go below 0, as the total includes before.
    g_liveParticles = g_liveParticles - before + particles_.size();
    if (!active_ && particles_.empty() && autoRemove_) removeFromParent();
}

}  // namespace kel
