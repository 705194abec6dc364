// The GL driver's name kept from an earlier start: used only for the same
// GPU device nodes, never half-read, and a broken file is no answer.
#include "platform/sdl/gl_answer_memo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/log.h"

namespace {
namespace fs = std::filesystem;
using kel::sdl::readGlAnswer;
using kel::sdl::writeGlAnswer;

// The process id in the folder's name keeps test programs running at the same time apart. `file`
// is built from `dir`, so `dir` must be declared first. Nothing creates "nested" beforehand, so
// writeGlAnswer has to make the missing folders itself.
class GlAnswerMemo : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("kelmora_gl_memo_" + std::to_string(::getpid()));
    std::string file = (dir / "nested" / "gl-renderer").string();
    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(GlAnswerMemo, GivesBackWhatWasKeptForTheSameDevicesOnly) {
    ASSERT_TRUE(writeGlAnswer(file, "dri/card0 dri/renderD128", "AMD Radeon RX 6600 (radeonsi)"));
    EXPECT_EQ(readGlAnswer(file, "dri/card0 dri/renderD128"), "AMD Radeon RX 6600 (radeonsi)");
    // A GPU added, removed or renamed: the answer is stale.
    EXPECT_FALSE(readGlAnswer(file, "dri/card0"));
    EXPECT_FALSE(readGlAnswer(file, "dri/card0 dri/card1 dri/renderD128"));
    // An empty device list is compared like any other and does not match everything.
    EXPECT_FALSE(readGlAnswer(file, ""));
    // A newer answer replaces the old one whole, leaving nothing beside it.
    ASSERT_TRUE(writeGlAnswer(file, "nvidiactl", "llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_EQ(readGlAnswer(file, "nvidiactl"), "llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(file).parent_path()), fs::directory_iterator()), 1);
}

TEST_F(GlAnswerMemo, ABrokenOrMissingFileIsNoAnswer) {
    EXPECT_FALSE(readGlAnswer(file, "dri/card0")) << "no file yet";
    EXPECT_FALSE(readGlAnswer("", "dri/card0")) << "no place to keep it";
    struct Case {
        const char* what;
        const char* text;
    } cases[] = {
        {"empty", ""},
        {"devices only", "devices: dri/card0\n"},
        {"lines swapped", "renderer: X\ndevices: dri/card0\n"},
        {"an empty name", "devices: dri/card0\nrenderer: \n"},
        {"not ours", "hello\nworld\n"},
    };
    // An ofstream does not create folders, so without this no case would reach the disk and each
    // would pass as a missing file.
    fs::create_directories(fs::path(file).parent_path());
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the text is on file before
        // readGlAnswer opens it. Where a case has a devices line it names the very devices asked
        // for, so the refusal must come from the rest of the file.
        std::ofstream(file, std::ios::trunc) << c.text;
        EXPECT_FALSE(readGlAnswer(file, "dri/card0")) << c.what;
    }
}

TEST_F(GlAnswerMemo, RefusesWhatItCouldNotReadBack) {
    EXPECT_FALSE(writeGlAnswer(file, "dri/card0", "")) << "an empty name";
    // The file holds one entry per line, so a name with a line break would come back cut short.
    EXPECT_FALSE(writeGlAnswer(file, "dri/card0", "two\nlines"));
    EXPECT_FALSE(writeGlAnswer("", "dri/card0", "X")) << "no place to keep it";
    // A folder where the file should be: nothing is written, nothing left behind.
    fs::create_directories(file);
    EXPECT_FALSE(writeGlAnswer(file, "dri/card0", "X"));
    // The one entry is the folder made above, so a temporary file left by the failed write would
    // make two.
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(file).parent_path()), fs::directory_iterator()), 1);
}

// What was found planted at the cache file: a FIFO blocked the start in
// open() for ever, a link to /dev/zero read until memory ran out, a 1 GiB
// file took 2 GB, and a link at the old temporary name made the game write
// through it to a file outside its folder. Now each is no answer, read at
// once and logged once, and nothing outside is touched.
TEST_F(GlAnswerMemo, NothingPlantedInTheFilesPlaceBlocksBloatsOrRedirects) {
    const fs::path folder = fs::path(file).parent_path();
    const fs::path outside = dir / "outside";
    std::vector<std::string> lines;
    kel::setPlatformLogSink([&](const std::string& tag, const std::string& text) { lines.push_back(tag + ": " + text); });
    struct Case {
        const char* what;
        std::function<void()> plant;
    } cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); }},
        {"a link to a good answer elsewhere", [&] {
             std::ofstream(outside) << "devices: dri/card0\nrenderer: X\n";
             fs::create_symlink(outside, file);
         }},
        {"a 1 GiB file with no newline", [&] { std::ofstream(file) << ""; fs::resize_file(file, 1ull << 30); }},
        {"a file past the cap", [&] { std::ofstream(file) << "devices: dri/card0\nrenderer: " << std::string(5000, 'x') << "\n"; }},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(folder);
        c.plant();
        auto started = std::chrono::steady_clock::now();
        auto answer = std::async(std::launch::async, [&] { return readGlAnswer(file, "dri/card0"); });
        ASSERT_EQ(answer.wait_for(std::chrono::seconds(5)), std::future_status::ready) << c.what << " blocks";
        EXPECT_FALSE(answer.get()) << c.what;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1)) << c.what;
    }
    kel::setPlatformLogSink(nullptr);
    ASSERT_EQ(lines.size(), 1u) << "said once a run";
    EXPECT_NE(lines[0].find("ignored"), std::string::npos) << lines[0];

    // Links planted at the old temporary name and at the file itself.
    fs::remove_all(dir);
    fs::create_directories(folder);
    std::ofstream(outside) << "keep me";
    fs::create_symlink(outside, file + "." + std::to_string(::getpid()));
    fs::create_symlink(outside, file);
    ASSERT_TRUE(writeGlAnswer(file, "dri/card0", "AMD"));
    std::ifstream kept(outside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me") << "written through a planted link";
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(readGlAnswer(file, "dri/card0"), "AMD");
}

TEST(GlAnswerPlace, FollowsTheCacheFolderSettings) {
    const char* oldCache = std::getenv("XDG_CACHE_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied before the first setenv, which may invalidate the text getenv returned. Afterwards
    // the old pointers are only tested for null.
    const std::string keepCache = oldCache ? oldCache : "", keepHome = oldHome ? oldHome : "";
    setenv("XDG_CACHE_HOME", "/c", 1);
    setenv("HOME", "/h", 1);
    EXPECT_EQ(kel::sdl::glAnswerFile(), "/c/kelmora/gl-renderer");
    setenv("XDG_CACHE_HOME", "relative", 1);  // not an absolute path: ignored
    EXPECT_EQ(kel::sdl::glAnswerFile(), "/h/.cache/kelmora/gl-renderer");
    unsetenv("XDG_CACHE_HOME");
    unsetenv("HOME");
    EXPECT_EQ(kel::sdl::glAnswerFile(), "");
    // A variable that was not set at the start needs nothing here, as unsetenv has already removed
    // it.
    if (oldCache) setenv("XDG_CACHE_HOME", keepCache.c_str(), 1);
    if (oldHome) setenv("HOME", keepHome.c_str(), 1);
}

TEST(GlAnswerPlace, ListsTheDeviceNodesSorted) {
    const fs::path root = fs::temp_directory_path() / ("kelmora_gl_nodes_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "dri" / "by-path");
    for (const char* node : {"dri/renderD128", "dri/card1", "dri/card0", "nvidiactl", "null"})
        std::ofstream(root / node) << "";
    // The nodes are created out of order to show the sorting. The folder "by-path" and the
    // unrelated "null" must not be listed. Plain empty files are enough, so the names decide and
    // not the kind of file.
    EXPECT_EQ(kel::sdl::gpuDeviceNodes(root.string()), "dri/card0 dri/card1 dri/renderD128 nvidiactl");
    fs::remove_all(root);
    // A missing device folder gives an empty list, not an exception.
    EXPECT_EQ(kel::sdl::gpuDeviceNodes(root.string()), "");
}

}  // namespace
