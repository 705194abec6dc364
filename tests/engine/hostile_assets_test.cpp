// Hostile asset files: images that declare more pixels than the game can
// use, files beyond the size cap, and names that climb out of the asset
// folder. Each is refused with one log line naming it and replaced, exactly
// as a missing file is.
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "engine_fixture.h"

using namespace kel;
namespace fs = std::filesystem;

namespace {
void put32(std::vector<unsigned char>& out, uint32_t v) {
    // Highest byte first, as PNG requires: 4096 (0x1000) is written as 00 00 10 00.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

// Appends one PNG chunk: length, four-letter type, data, CRC. The length counts the data alone, so
// the 13-byte header is announced as 13 though its chunk takes 4 + 4 + 13 + 4 = 25 bytes.
void chunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    // Marks where the type begins, because the CRC covers type and data but not the length.
    size_t at = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, static_cast<uint32_t>(crc32(0, out.data() + at, static_cast<uInt>(out.size() - at))));
}

// A valid black-and-white PNG of any size: its rows of zeros compress to
// almost nothing, so a few KiB declare millions of pixels.
std::vector<unsigned char> blankPng(uint32_t w, uint32_t h) {
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> header;
    put32(header, w);
    put32(header, h);
    header.insert(header.end(), {1, 0, 0, 0, 0});  // 1 bit grey, deflate, no filter, no interlace
    chunk(png, "IHDR", header);
    // A row is one filter byte plus its pixels packed eight to a byte, rounded up: width 2049
    // needs 1 + 257 = 258 bytes. Zero is also the code for an unfiltered row, so a buffer of zeros
    // is valid as it stands.
    std::vector<unsigned char> raw(static_cast<size_t>(h) * (1 + (w + 7) / 8), 0);
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    // packedSize goes in as the worst-case capacity and comes out as the size actually written,
    // which the resize below cuts the buffer to.
    compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9);
    packed.resize(packedSize);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", {});
    return png;
}

// Notes the file name and whether the facade accepted it, for music and effects alike, in one
// list.
struct RecordingAudio : AudioBackend {
    std::vector<std::string> plays;
    void playMusic(const std::string& f, bool, bool exists) override { plays.push_back(f + (exists ? "" : " (refused)")); }
    void pauseMusic() override {}
    void resumeMusic() override {}
    void setMusicVolume(float) override {}
    void playEffect(unsigned, const std::string& f, bool, float, float, float, bool exists) override {
        plays.push_back(f + (exists ? "" : " (refused)"));
    }
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void setEffectsVolume(float) override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
};
}  // namespace

class HostileAssetsTest : public EngineTest {
protected:
    // A fresh asset folder "pack" inside a scratch folder that also holds a
    // file outside the pack.
    void SetUp() override {
        // The base set-up points the asset root at the fixtures, so it has to run before the root
        // is moved to the pack.
        EngineTest::SetUp();
        // The process id keeps test processes that run side by side out of each other's folder.
        scratch = fs::temp_directory_path() / ("kelmora-hostile-" + std::to_string(getpid()));
        fs::remove_all(scratch);
        fs::create_directories(scratch / "pack");
        std::ofstream(scratch / "secret.wav") << "outside the pack";
        setAssetRoot((scratch / "pack").string());
    }
    void TearDown() override {
        // The recording backends are locals of the tests and already gone here, so the facade lets
        // go of the pointer before it is reset.
        Audio::instance().setBackend(nullptr);
        Audio::instance().reset();
        fs::remove_all(scratch);
        EngineTest::TearDown();
    }
    void write(const std::string& name, const std::vector<unsigned char>& bytes) {
        std::ofstream(scratch / "pack" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A file one byte over the cap, sparse so it costs no disk.
    void writeOversized(const std::string& name) {
        // The temporary stream closes at the end of this statement, so the one-byte file is
        // complete before resize_file stretches it.
        std::ofstream(scratch / "pack" / name) << "x";
        fs::resize_file(scratch / "pack" / name, kMaxAssetBytes + 1);
    }
    size_t linesNaming(const std::string& file) const {
        size_t n = 0;
        // Searching with the quotes matches whole names: "secret.wav" is not counted in a line
        // that quotes "../secret.wav". A line adds at most one.
        for (auto& l : logs) n += l.find("\"" + file + "\"") != std::string::npos;
        return n;
    }
    fs::path scratch;
};

TEST_F(HostileAssetsTest, ImagesLargerThanTheGameCanUseAreRefusedBeforeDecoding) {
    // 2048 on both sides still decodes. 2049 x 16 is only 32784 pixels and is refused all the
    // same, so the limit applies to a side and not just to the area.
    struct Case {
        uint32_t w, h;
        bool decodes;
    } cases[] = {{2048, 2048, true}, {2049, 16, false}, {16, 2049, false}, {4096, 4096, false}};
    for (const Case& c : cases) {
        std::vector<unsigned char> png = blankPng(c.w, c.h);
        Image img;
        EXPECT_EQ(decodeImage(png.data(), png.size(), img), c.decodes) << c.w << " x " << c.h;
    }
    // Through the cache: one line naming the file, and the placeholder.
    std::vector<unsigned char> hostile = blankPng(4096, 4096);
    EXPECT_LT(hostile.size(), 70u << 10) << "the hostile file is small";
    write("huge.png", hostile);
    for (int i = 0; i < 2; ++i) {
        auto s = Sprite::create("huge.png");
        EXPECT_TRUE(s->image()->placeholder);
    }
    EXPECT_EQ(linesNaming("huge.png"), 1u);
    // The placeholder takes 64 x 64 x 4 = 16384 bytes; the declared 4096 x 4096 image would take
    // 64 MiB at four bytes a pixel.
    EXPECT_LE(ImageCache::instance().decodedBytes(), 64u * 64u * 4u) << "only the placeholder was decoded";
}

TEST_F(HostileAssetsTest, FilesOverTheSizeCapAreRefusedByEveryReader) {
    for (const char* f : {"big.png", "big.plist", "big.wav", "big.mp3"}) writeOversized(f);
    auto sprite = Sprite::create("big.png");
    EXPECT_TRUE(sprite->image()->placeholder);
    auto effect = ParticleSystem::create("big.plist");
    EXPECT_FALSE(effect->isActive()) << "an oversized description gives an empty effect";
    RecordingAudio backend;
    Audio::instance().setBackend(&backend);
    Audio::instance().playEffect("big.wav");
    Audio::instance().playBackgroundMusic("big.mp3", true);
    EXPECT_EQ(backend.plays, (std::vector<std::string>{"big.wav (refused)", "big.mp3 (refused)"}));
    for (const char* f : {"big.png", "big.plist", "big.wav", "big.mp3"}) {
        ASSERT_EQ(linesNaming(f), 1u) << f;
        for (auto& l : logs) {
            // The log holds lines about the other files too; the count asserted above guarantees
            // that one line remains to be checked.
            if (l.find(f) == std::string::npos) continue;
            EXPECT_NE(l.find("larger than"), std::string::npos) << l;
        }
    }
}

TEST_F(HostileAssetsTest, SoundsNamedOutsideTheAssetFolderAreNeverOpened) {
    RecordingAudio backend;
    Audio::instance().setBackend(&backend);
    const std::string outside = "../secret.wav";
    ASSERT_TRUE(fs::exists(scratch / "pack" / outside)) << "the file is there to be found";
    Audio::instance().playEffect(outside);
    Audio::instance().playBackgroundMusic(outside, false);
    // The same file by its absolute path, which contains no "..", must be refused as well.
    Audio::instance().playEffect((scratch / "secret.wav").string());
    EXPECT_EQ(backend.plays, (std::vector<std::string>{"../secret.wav (refused)", "../secret.wav (refused)",
                                                       (scratch / "secret.wav").string() + " (refused)"}));
    // Two requests used this name but leave one line; the absolute path has a line of its own that
    // does not match the quoted relative name.
    EXPECT_EQ(linesNaming(outside), 1u);
    EXPECT_FALSE(assetFilePath(outside));
    EXPECT_FALSE(assetFilePath(".."));
    EXPECT_FALSE(readAsset(outside));
}

TEST_F(HostileAssetsTest, APlatformsAssetSourcePassesTheSameCheck) {
    // A backend whose files are not on disk (an APK, a browser cache): bad
    // names never reach it, and what it returns is held to the same cap.
    struct Source : AssetSource {
        std::vector<std::string> asked;
        std::optional<std::vector<unsigned char>> read(const std::string& name) override {
            asked.push_back("read " + name);
            return std::vector<unsigned char>(kMaxAssetBytes + 1);
        }
        bool exists(const std::string& name) override {
            asked.push_back("exists " + name);
            // Claims that any name exists, so a refusal must come from the checks made before the
            // source is asked.
            return true;
        }
    } source;
    setAssetSource(&source);
    auto sprite = Sprite::create("big.png");
    RecordingAudio backend;
    Audio::instance().setBackend(&backend);
    Audio::instance().playEffect("../secret.wav");
    // The source is a local, and the ASSERT below can leave the test early, so it is detached
    // before the checks.
    setAssetSource(nullptr);
    EXPECT_TRUE(sprite->image()->placeholder);
    ASSERT_EQ(linesNaming("big.png"), 1u);
    for (auto& l : logs) {
        if (l.find("big.png") == std::string::npos) continue;
        EXPECT_NE(l.find("larger than"), std::string::npos) << "refused for its size, not left to the decoder: " << l;
    }
    EXPECT_EQ(source.asked, (std::vector<std::string>{"exists big.png", "read big.png"}))
        << "a name outside the asset folder must not reach the source";
    EXPECT_EQ(backend.plays, (std::vector<std::string>{"../secret.wav (refused)"}));
}

namespace {
std::string base64(const std::vector<unsigned char>& bytes) {
    static const char* const kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t v = uint32_t{bytes[i]} << 16;
        if (i + 1 < bytes.size()) v |= uint32_t{bytes[i + 1]} << 8;
        if (i + 2 < bytes.size()) v |= bytes[i + 2];
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[v & 63] : '=';
    }
    return out;
}

// BYTES zeros, gzip-compressed: a few hundred bytes per megabyte.
std::vector<unsigned char> gzipOfZeros(size_t bytes) {
    z_stream zs{};
    deflateInit2(&zs, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    std::vector<unsigned char> zeros(1 << 20, 0), out, chunk(1 << 16);
    for (size_t left = bytes; left > 0 || zs.avail_in > 0;) {
        if (zs.avail_in == 0) {
            const size_t n = std::min(left, zeros.size());
            zs.next_in = zeros.data();
            zs.avail_in = static_cast<uInt>(n);
            left -= n;
        }
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        do {
            zs.next_out = chunk.data();
            zs.avail_out = static_cast<uInt>(chunk.size());
            deflate(&zs, flush);
            out.insert(out.end(), chunk.data(), chunk.data() + (chunk.size() - zs.avail_out));
        } while (zs.avail_out == 0);
        if (flush == Z_FINISH) break;
    }
    deflateEnd(&zs);
    return out;
}

// An effect description: MAX particles living LIFE seconds, emitted for
// ever, with an embedded texture when given.
std::string effectDescription(int max, float life, const std::string& embedded = "") {
    std::string d = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    d += "<key>maxParticles</key><real>" + std::to_string(max) + "</real>\n";
    d += "<key>duration</key><real>-1</real>\n<key>emitterType</key><real>0</real>\n";
    d += "<key>particleLifespan</key><real>" + std::to_string(life) + "</real>\n";
    d += "<key>speed</key><real>10</real>\n";
    if (!embedded.empty()) d += "<key>textureImageData</key><string>" + embedded + "</string>\n";
    d += "</dict>\n</plist>\n";
    return d;
}
}  // namespace

// Effects that ask for 10,000 near-immortal particles each: together they
// keep to the live budget, each says so once, and the budget comes back as
// they go.
TEST_F(HostileAssetsTest, ParticlesAliveAcrossAllEffectsKeepToTheBudget) {
    const std::string greedy = effectDescription(10000, 100);
    write("greedy.plist", std::vector<unsigned char>(greedy.begin(), greedy.end()));
    const size_t before = ParticleSystem::liveParticles();
    Layer* layer = runLayer();
    std::vector<ParticleSystem*> effects;
    for (int i = 0; i < 5; ++i) effects.push_back(layer->addChild(ParticleSystem::create("greedy.plist")));
    frames(600);  // 100 a second each
    size_t total = 0;
    for (ParticleSystem* e : effects) total += e->particles().size();
    EXPECT_EQ(total, ParticleSystem::kMaxLiveParticles);
    EXPECT_EQ(ParticleSystem::liveParticles() - before, total);
    EXPECT_GT(effects[0]->particles().size(), 0u);
    EXPECT_EQ(linesNaming("greedy.plist"), 1u) << "the budget is said once for the file";
    for (auto& l : logs)
        if (l.find("\"greedy.plist\"") != std::string::npos) {
            EXPECT_NE(l.find("budget of " + std::to_string(ParticleSystem::kMaxLiveParticles) + " live particles"), std::string::npos) << l;
        }

    // Two go: the others fill the room they leave, no more.
    effects[0]->removeFromParent();
    effects[1]->removeFromParent();
    frames(600);
    EXPECT_EQ(ParticleSystem::liveParticles() - before, ParticleSystem::kMaxLiveParticles);
    Director::instance().reset();
    EXPECT_EQ(ParticleSystem::liveParticles(), before) << "effects that go take their particles off the count";

    // The game's own effects: far under the budget, never refused.
    fs::copy_file(fs::path(KELMORA_TEST_FIXTURES) / "gravity.plist", scratch / "pack" / "gravity.plist");
    Layer* again = runLayer();
    auto* normal = again->addChild(ParticleSystem::create("gravity.plist"));
    frames(20);
    EXPECT_GT(normal->particles().size(), 10u);
}

// A texture that inflates to 200 MB: refused at the embedded texture's cap
// (one line, the effect draws with the placeholder), however many effects
// use it; and a small one past the side cap likewise.
TEST_F(HostileAssetsTest, AnEmbeddedTextureIsCappedWhenInflatedAndWhenDecoded) {
    const std::vector<unsigned char> bomb = gzipOfZeros(200u << 20);
    EXPECT_LT(bomb.size(), 400u << 10);
    const std::string bombed = effectDescription(10, 1, base64(bomb));
    write("bomb.plist", std::vector<unsigned char>(bombed.begin(), bombed.end()));
    for (int i = 0; i < 3; ++i) {
        auto effect = ParticleSystem::create("bomb.plist");
        ASSERT_NE(effect->texture(), nullptr);
        EXPECT_TRUE(effect->texture()->placeholder);
    }
    EXPECT_EQ(linesNaming("bomb.plist"), 1u);
    EXPECT_LE(ImageCache::instance().decodedBytes(), 64u * 64u * 4u) << "only the placeholder was decoded";

    std::vector<unsigned char> wide = blankPng(1024, 8), packed;
    uLongf size = compressBound(static_cast<uLong>(wide.size()));
    packed.resize(size);
    compress2(packed.data(), &size, wide.data(), static_cast<uLong>(wide.size()), 9);
    packed.resize(size);
    const std::string tooWide = effectDescription(10, 1, base64(packed));
    write("wide.plist", std::vector<unsigned char>(tooWide.begin(), tooWide.end()));
    EXPECT_TRUE(ParticleSystem::create("wide.plist")->texture()->placeholder) << "1024 pixels a side";
    EXPECT_EQ(linesNaming("wide.plist"), 1u);
    // The real game's embedded texture still decodes.
    fs::copy_file(fs::path(KELMORA_TEST_FIXTURES) / "radial_embedded.plist", scratch / "pack" / "radial_embedded.plist");
    EXPECT_FALSE(ParticleSystem::create("radial_embedded.plist")->texture()->placeholder);
}

// Images each at the per-image cap: past the budget of decoded images a new
// one is refused with one line and drawn as the placeholder, and once the
// budget has room again (another screen) it is decoded after all.
TEST_F(HostileAssetsTest, DecodedImagesKeepToTheirBudgetAndARefusedOneIsDecodedWhenThereIsRoom) {
    auto& cache = ImageCache::instance();
    EXPECT_EQ(ImageCache::kDecodedBudget, 48u << 20);
    const std::vector<unsigned char> big = blankPng(2048, 2048);  // 16 MiB decoded
    for (int i = 0; i < 5; ++i) write("big" + std::to_string(i) + ".png", big);
    {
        std::vector<std::unique_ptr<Sprite>> held;
        for (int i = 0; i < 5; ++i) held.push_back(Sprite::create("big" + std::to_string(i) + ".png"));
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(held[static_cast<size_t>(i)]->image()->placeholder) << i;
        for (int i = 3; i < 5; ++i) EXPECT_TRUE(held[static_cast<size_t>(i)]->image()->placeholder) << i;
        EXPECT_LE(cache.decodedBytes(), ImageCache::kDecodedBudget + 2 * 64 * 64 * 4) << "past it: the placeholders";
        EXPECT_EQ(linesNaming("big3.png"), 1u);
        for (auto& l : logs)
            if (l.find("big3.png") != std::string::npos) {
                EXPECT_NE(l.find("budget of 48 MiB"), std::string::npos) << l;
            }
        EXPECT_EQ(Sprite::create("big4.png")->image(), held[4]->image()) << "held, the placeholder is shared";
    }
    cache.setIdleBudget(0);
    cache.releaseUnused();
    cache.setIdleBudget(8u << 20);
    auto later = Sprite::create("big4.png");
    EXPECT_FALSE(later->image()->placeholder) << "the placeholder for a refused image was kept";
}

// A page still downloading its pack: a screen that asks for a picture whose
// part has not arrived shows the placeholder, says the file is on its way
// (not missing), and the next time the picture is asked for after it
// arrived, it is the picture: the placeholder made for a late file is never
// kept. (Before, it stayed after leaving the screen and coming back.)
TEST_F(HostileAssetsTest, APlaceholderForAFileThatWasOnlyLateIsNotKept) {
    struct Arriving : AssetSource {
        bool in = false;
        std::vector<unsigned char> png = blankPng(40, 20);
        std::optional<std::vector<unsigned char>> read(const std::string&) override {
            if (!in) return std::nullopt;
            return png;
        }
        bool exists(const std::string&) override { return true; }
        bool arriving(const std::string&) override { return !in; }
    } source;
    setAssetSource(&source);
    {
        auto early = Sprite::create("late.png");
        EXPECT_TRUE(early->image()->placeholder);
        ASSERT_EQ(linesNaming("late.png"), 1u);
        for (auto& l : logs)
            if (l.find("late.png") != std::string::npos) {
                EXPECT_NE(l.find("on its way"), std::string::npos) << l;
            }
        source.in = true;
    }
    ImageCache::instance().releaseUnused();  // the screen left
    auto later = Sprite::create("late.png");
    setAssetSource(nullptr);
    EXPECT_FALSE(later->image()->placeholder) << "the late file's placeholder was kept";
    EXPECT_EQ(later->image()->width, 40);
}
