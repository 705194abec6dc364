// The bad-asset sweep: every file of the pack in turn, first missing and then
// cut to half its size. Each time the game must launch, log one clear line
// naming the file (where the engine can tell), and the scripted playthrough
// of every surgery must still reach its open settings panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "sim/sim_harness.h"
#include "sweep/playthroughs.h"

namespace fs = std::filesystem;
using simtest::Json;
using simtest::RunOptions;
using simtest::Trace;

namespace {

using sweep::Playthrough;

// Made once against the real pack. Touch points are box centres, which do not
// move when an image is replaced by a placeholder of another size. With
// KELMORA_SWEEP_PLAYTHROUGHS set, the first test (CTest's set-up of the
// shards) makes and saves them and the shards load them from that file.
const std::vector<Playthrough>& playthroughs() {
    static const std::vector<Playthrough> all = [] {
        const char* file = std::getenv("KELMORA_SWEEP_PLAYTHROUGHS");
        if (file && std::getenv("GTEST_SHARD_INDEX"))
            if (auto saved = sweep::loadPlaythroughs(file); !saved.empty()) return saved;
        auto made = sweep::makePlaythroughs();
        if (file) sweep::savePlaythroughs(made, file);
        return made;
    }();
    return all;
}

bool panelOpen(const Trace& t) {
    const Json* share = t.node("buttonMenus[5]");
    return share && std::abs((*share)["x"].get<double>() - (100 + 4 * 140)) < 1e-3;
}

size_t linesNaming(const Trace& t, const std::string& file) {
    size_t n = 0;
    for (auto& e : t.of("log"))
        if (e["text"].get<std::string>().find("\"" + file + "\"") != std::string::npos) ++n;
    return n;
}

bool endsWith(const std::string& s, const char* ext) {
    size_t n = std::strlen(ext);
    return s.size() > n && s.compare(s.size() - n, n, ext) == 0;
}

// Art for the space around the design frame: asked for only when a frame is
// drawn on a surface that shows beyond it.
bool isBackdrop(const std::string& f) { return f.rfind("backdrop_", 0) == 0; }

bool isSound(const std::string& f) { return endsWith(f, ".mp3") || endsWith(f, ".wav") || endsWith(f, ".m4a"); }

// The texture a particle description names, if any.
std::string textureOf(const fs::path& plist) {
    std::ifstream in(plist);
    std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto key = xml.find("<key>textureFileName</key>");
    if (key == std::string::npos) return {};
    auto open = xml.find("<string>", key), close = xml.find("</string>", key);
    if (open == std::string::npos || close == std::string::npos || close < open) return {};
    return xml.substr(open + 8, close - open - 8);
}

// The pack's file names, read when the tests are listed, so that each file
// is a test of its own and CTest's shards of this program spread them.
const std::vector<std::string>& packFiles() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> out;
        std::error_code ec;
        for (auto& entry : fs::directory_iterator(KELMORA_PACK, ec))
            if (entry.is_regular_file()) out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }();
    return files;
}

class AssetSweep : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pack_ = std::make_unique<simtest::PackCopy>("sweep"); }
    static void TearDownTestSuite() { pack_.reset(); }

    // Sounds, bursts and their textures are asked for only when their moment
    // comes (a praise voice, a selection burst, by chance): the trace says
    // whether a run asked for them. Every other image is part of a layout.
    static bool byChance(const std::string& file) {
        return isSound(file) || endsWith(file, ".plist") || textureUsers().count(file) || laterPatients(file);
    }
    // A later patient's copy of a first patient's picture ("..._2.png" beside
    // "....png"): the playthroughs bring the first patients, and only the
    // visits playthrough brings the others, to their front view.
    static bool laterPatients(const std::string& file) {
        const size_t n = file.size();
        if (n < 7 || !endsWith(file, ".png") || file[n - 6] != '_' || file[n - 5] < '1' || file[n - 5] > '9') return false;
        const std::string first = file.substr(0, n - 6) + ".png";
        return std::find(packFiles().begin(), packFiles().end(), first) != packFiles().end();
    }
    static bool alwaysAskedFor(const std::string& file) { return !byChance(file); }
    static bool askedFor(const Trace& t, const std::string& file) {
        if (isSound(file)) return t.has("sfx_play", "file", file) || t.has("music_play", "file", file);
        if (endsWith(file, ".plist")) return t.has("particle", "file", file);
        auto users = textureUsers().equal_range(file);
        for (auto it = users.first; it != users.second; ++it)
            if (t.has("particle", "file", it->second)) return true;
        return false;
    }
    // texture file -> the descriptions that name it
    static const std::multimap<std::string, std::string>& textureUsers() {
        static const std::multimap<std::string, std::string> users = [] {
            std::multimap<std::string, std::string> m;
            for (auto& f : packFiles())
                if (endsWith(f, ".plist"))
                    if (auto tex = textureOf(fs::path(KELMORA_PACK) / f); !tex.empty()) m.insert({tex, f});
            return m;
        }();
        return users;
    }

    // Every screen, drawn twice on a tall phone's surface.
    void checkBackdrop(const std::string& file, const std::string& mode, bool expectLine) {
        const std::string shot = (fs::temp_directory_path() / ("kelmora-sweep-" + file)).string();
        const char* screens[] = {"",  // the title, as start-up shows it
                                 "Level_Screen",     "Eye_SurgeryView",  "Eye_SurgeryView_ZOOM",
                                 "Face_SurgeryView", "Lips_SurgeryView", "Lips_SurgeryView_ZOOM"};
        size_t named = 0;
        for (const char* screen : screens) {
            RunOptions o;
            o.scene = screen;
            o.assets = pack_->dir();
            o.surfaceWidth = 390, o.surfaceHeight = 844;
            Trace t = simtest::runSim("wait 2\nshot " + shot + "\nwait 0.5\nshot " + shot + "\n", o);
            ASSERT_EQ(t.exitCode, 0) << file << " " << mode << ", " << screen << ": " << t.errors;
            size_t lines = linesNaming(t, file);
            EXPECT_LE(lines, 1u) << file << " " << mode << ", " << screen << ": logged more than once";
            named += lines;
        }
        fs::remove(shot);
        if (expectLine && !laterPatients(file)) {
            EXPECT_GE(named, 1u) << file << " " << mode << ": no screen drawn on a tall phone names it";
        }
    }

    // Runs every playthrough on the damaged pack and checks it.
    void checkAll(const std::string& file, const std::string& mode, bool expectLine) {
        if (isBackdrop(file)) return checkBackdrop(file, mode, expectLine);
        size_t named = 0;
        for (const Playthrough& p : playthroughs()) {
            RunOptions o;
            o.scene = p.scene;
            o.assets = pack_->dir();
            Trace t = simtest::runSim(p.script + "dump\n", o);
            ASSERT_EQ(t.exitCode, 0) << file << " " << mode << ", " << p.name << ": " << t.errors;
            EXPECT_FALSE(t.events.empty()) << file << " " << mode << ", " << p.name << ": the game did not launch";
            if (p.endsWithOpenPanel) {
                EXPECT_TRUE(panelOpen(t)) << file << " " << mode << ": the " << p.name << " playthrough did not finish";
            }
            size_t lines = linesNaming(t, file);
            EXPECT_LE(lines, 1u) << file << " " << mode << ", " << p.name << ": logged more than once";
            if (expectLine && askedFor(t, file)) {
                EXPECT_EQ(lines, 1u) << file << " " << mode << ", " << p.name << ": asked for but not reported";
            }
            named += lines;
        }
        if (expectLine && alwaysAskedFor(file)) {
            EXPECT_GE(named, 1u) << file << " " << mode << ": no log line names it";
        }
    }

    static inline std::unique_ptr<simtest::PackCopy> pack_;
};

class EveryFile : public AssetSweep, public ::testing::WithParamInterface<std::string> {};

TEST_F(AssetSweep, PlaythroughsFinishWithTheWholePack) {
    ASSERT_FALSE(packFiles().empty()) << "no pack at " << KELMORA_PACK;
    for (const Playthrough& p : playthroughs()) {
        RunOptions o;
        o.scene = p.scene;
        o.assets = pack_->dir();
        Trace t = simtest::runSim(p.script + "dump\n", o);
        if (p.endsWithOpenPanel) {
            EXPECT_TRUE(panelOpen(t)) << p.name;
        }
        for (auto& e : t.of("log")) {
            std::string text = e["text"];
            EXPECT_EQ(text.find("placeholder"), std::string::npos) << p.name << ": " << text;
            EXPECT_EQ(text.find("playing silence"), std::string::npos) << p.name << ": " << text;
            EXPECT_EQ(text.find("stays empty"), std::string::npos) << p.name << ": " << text;
        }
    }
}

TEST_P(EveryFile, MissingAndThenCutInHalf) {
    const std::string& file = GetParam();
    fs::path link = pack_->path(file), original = pack_->original(file);
    fs::remove(link);
    checkAll(file, "missing", true);

    auto size = fs::file_size(original);
    {
        std::ifstream in(original, std::ios::binary);
        std::vector<char> half(size / 2);
        in.read(half.data(), static_cast<std::streamsize>(half.size()));
        std::ofstream(link, std::ios::binary).write(half.data(), static_cast<std::streamsize>(half.size()));
    }
    // Half an mp3 or m4a still plays its first half on the desktop; the
    // headless runner does not decode sound, so only images and particle
    // descriptions are required to say they are broken.
    checkAll(file, "cut in half", !isSound(file));
    pack_->restore(file);
}

// Test names may hold only letters, digits and underscores.
std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = std::to_string(info.index) + "_";
    for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Pack, EveryFile, ::testing::ValuesIn(packFiles()), testName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EveryFile);

}  // namespace
