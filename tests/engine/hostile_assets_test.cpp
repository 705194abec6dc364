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
