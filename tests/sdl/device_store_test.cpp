// The desktop's small files: the device store's records (the gate's lock)
// and the rules every small file of the game is read and written by, against
// what a bad file or a planted one can do: block in open(), fill memory,
// redirect a write outside the folder, be half written.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/log.h"
#include "platform/parental_gate.h"
#include "platform/sdl/desktop_host.h"
#include "platform/files/file_device_store.h"
#include "platform/files/safe_file.h"

namespace {
namespace fs = std::filesystem;
using kel::files::FileDeviceStore;
using kel::files::readSmallFile;
using kel::files::writeFileWhole;

// Reads through plain streams and not through the store, so a check sees the bytes on disk. A file
// that cannot be opened gives an empty string, which fails the comparisons with the canary's text.
std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test gets a folder named by process id, so runs side by side do not collide. The stores
// work in "data"; "outside" lies one level above it as a canary whose text must survive.
class SmallFiles : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("kelmora_small_files_" + std::to_string(::getpid()));
    fs::path outside = dir / "outside";
    std::vector<std::string> logLines;

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        std::ofstream(outside) << "not the game's";
        // The sink captures the fixture, so TearDown has to unset it before the fixture is
        // destroyed.
        kel::setPlatformLogSink([this](const std::string& tag, const std::string& text) {
            logLines.push_back(tag + ": " + text);
        });
    }
    void TearDown() override {
        kel::setPlatformLogSink(nullptr);
        // One test takes write permission from this folder. Without it entries inside cannot be
        // unlinked, so it is given back before the removal.
        fs::permissions(dir / "data", fs::perms::owner_all, fs::perm_options::replace);
        fs::remove_all(dir);
    }
    fs::path record(const char* key) const { return dir / "data" / key; }
};

// Whatever is planted in a record's place is no record, is read without
// waiting, and leaves everything outside the folder as it was. (A planted
// FIFO blocked the game in open() for ever, a link to /dev/zero read until
// memory ran out, a 1 GiB file took 2 GB.)
TEST_F(SmallFiles, AnythingButASmallRegularFileIsNoRecordAndIsLoggedOnce) {
    // A case plants something at the record's path, and "says" is a fragment its log line must
    // contain. The 1 GiB file is only resized, not written, so making it is quick.
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> plant;
        const char* says;
    } cases[] = {
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "link"},
        {"a link to a file outside", [this](const fs::path& p) { fs::create_symlink(outside, p); }, "link"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "not a regular file"},
        {"a 1 GiB file", [](const fs::path& p) { std::ofstream(p) << ""; fs::resize_file(p, 1ull << 30); },
         "larger than"},
        {"one byte past the cap",
         [](const fs::path& p) { std::ofstream(p) << std::string(kel::DeviceStore::kMaxRecordBytes + 1, 'x'); },
         "larger than"},
    };
    for (const Case& c : cases) {
        const fs::path p = record("stickers");
        // Clears what the previous case planted, folders included. A link is removed itself and
        // its target stays, so the canary is not touched here.
        fs::remove_all(p);
        c.plant(p);
        FileDeviceStore store((dir / "data").string());
        logLines.clear();
        auto started = std::chrono::steady_clock::now();
        auto read = std::async(std::launch::async, [&] { return store.read("stickers"); });
        ASSERT_EQ(read.wait_for(std::chrono::seconds(5)), std::future_status::ready) << c.what << " blocks the read";
        EXPECT_FALSE(read.get()) << c.what;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1)) << c.what;
        EXPECT_FALSE(store.read("stickers")) << c.what;
        // Two reads have happened by now, the one on the other thread and the direct one, and they
        // must share one line. It is an ASSERT because the next line indexes the first entry.
        ASSERT_EQ(logLines.size(), 1u) << c.what << ": logged once, however often it is read";
        EXPECT_NE(logLines[0].find(c.says), std::string::npos) << logLines[0];
    }
    EXPECT_EQ(slurp(outside), "not the game's");
}

TEST_F(SmallFiles, ARecordIsReplacedWholeAndALinkInItsPlaceIsReplacedNotWrittenThrough) {
    FileDeviceStore store((dir / "data").string());
    EXPECT_FALSE(store.read("gate-lock")) << "nothing kept yet";
    ASSERT_TRUE(store.write("gate-lock", "first"));
    ASSERT_TRUE(store.write("gate-lock", "second, longer"));
    EXPECT_EQ(store.read("gate-lock"), "second, longer");
    // A second store on the same folder has to agree with the first, so the value must come from
    // disk and not from the first store's memory.
    EXPECT_EQ(store.read("gate-lock"), FileDeviceStore((dir / "data").string()).read("gate-lock"))
        << "a new launch reads what the last one kept";
    // An empty record is still a record: the read yields an empty string, not the absent value
    // that a missing key gives.
    ASSERT_TRUE(store.write("empty", ""));
    EXPECT_EQ(store.read("empty"), "");
    // Exactly "gate-lock" and "empty" exist at this point, so a leftover temporary file would make
    // the count 3. The count has to come before "stickers" is planted.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "data"), fs::directory_iterator()), 2)
        << "no temporary file left beside the records";

    fs::create_symlink(outside, record("stickers"));
    ASSERT_TRUE(store.write("stickers", "mine"));
    EXPECT_EQ(slurp(outside), "not the game's") << "the write went through the planted link";
    EXPECT_FALSE(fs::is_symlink(record("stickers")));
    EXPECT_EQ(store.read("stickers"), "mine");

    // Only the group and other bits are tested: mode 0600 masks to nothing, while 0644 would leave
    // 044 and fail.
    const auto mode = fs::status(record("stickers")).permissions();
    EXPECT_EQ(mode & (fs::perms::group_all | fs::perms::others_all), fs::perms::none) << "a record is the user's own";

    EXPECT_TRUE(store.remove("stickers"));
    EXPECT_TRUE(store.remove("stickers")) << "removing what is not there";
    EXPECT_FALSE(store.read("stickers"));
    // Keys become file names, so these must be refused before a path is built from them. From
    // "data", "../outside" would lead straight to the canary, which is checked again below.
    for (const char* bad : {"", "../outside", "a/b", "UPPER", ".hidden"}) {
        EXPECT_FALSE(store.write(bad, "x")) << bad;
        EXPECT_FALSE(store.read(bad)) << bad;
    }
    EXPECT_FALSE(store.write("big", std::string(kel::DeviceStore::kMaxRecordBytes + 1, 'x')));
    EXPECT_EQ(slurp(outside), "not the game's");
}

TEST_F(SmallFiles, TheFolderIsMadeWhenMissingAndARefusedWriteIsReportedAndLoggedOnce) {
    // Both "new" and "kelmora" are missing, so the write has to create more than one level.
    FileDeviceStore fresh((dir / "new" / "kelmora").string());
    ASSERT_TRUE(fresh.write("gate-lock", "x"));
    EXPECT_EQ(fs::status(dir / "new" / "kelmora").permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);

    if (::geteuid() != 0) {  // root writes into a read-only folder anyway
        FileDeviceStore store((dir / "data").string());
        // Read and execute still let the folder be listed and entered, but no file can be created
        // in it, so both writes fail and must share one log line.
        fs::permissions(dir / "data", fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
        logLines.clear();
        EXPECT_FALSE(store.write("gate-lock", "a"));
        EXPECT_FALSE(store.write("gate-lock", "b"));
        EXPECT_EQ(logLines.size(), 1u);
    }
    // An empty folder name is what gameDataFolder returns when neither variable is set. Such a
    // store must refuse, not fall back to some other place.
    FileDeviceStore nowhere("");
    EXPECT_FALSE(nowhere.write("gate-lock", "x"));
    EXPECT_FALSE(nowhere.read("gate-lock"));
}

TEST_F(SmallFiles, SafeFilesReadAtMostTheirCap) {
    const fs::path p = dir / "small";
    // The cap is inclusive: 4096 bytes pass with a cap of 4096 and are refused with 4095.
    ASSERT_TRUE(writeFileWhole(p.string(), std::string(4096, 'a')));
    EXPECT_EQ(readSmallFile(p.string(), 4096).bytes, std::string(4096, 'a'));
    auto over = readSmallFile(p.string(), 4095);
    EXPECT_FALSE(over.bytes);
    EXPECT_NE(over.problem.find("larger than 4095 bytes"), std::string::npos) << over.problem;
    // Absent bytes have two meanings, told apart by the problem text: empty for a missing file,
    // filled for one that was refused.
    auto missing = readSmallFile((dir / "none").string(), 10);
    EXPECT_FALSE(missing.bytes);
    EXPECT_EQ(missing.problem, "") << "a missing file is no problem";
}

TEST(DataFolder, FollowsTheDataFolderSettings) {
    const char* oldData = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied before the first setenv, because changing the environment may invalidate the pointers
    // getenv returned.
    const std::string keepData = oldData ? oldData : "", keepHome = oldHome ? oldHome : "";
    setenv("XDG_DATA_HOME", "/d", 1);
    setenv("HOME", "/h", 1);
    EXPECT_EQ(kel::files::gameDataFolder(), "/d/kelmora");
    // A relative XDG_DATA_HOME is passed over in favour of the default below HOME.
    setenv("XDG_DATA_HOME", "relative", 1);
    EXPECT_EQ(kel::files::gameDataFolder(), "/h/.local/share/kelmora");
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    EXPECT_EQ(kel::files::gameDataFolder(), "");
    // Both variables are unset by now, so one that was unset at the start needs no restoring.
    if (oldData) setenv("XDG_DATA_HOME", keepData.c_str(), 1);
    if (oldHome) setenv("HOME", keepHome.c_str(), 1);
}

// The desktop gate's lock in the data folder: a restart (a new host and a
// new store on the same folder) finds it, and it grows with every miss.
TEST_F(SmallFiles, TheDesktopGatesLockOutlivesARestartAndGrows) {
    // The host reads this variable as its clock, so the test moves time by adding to it and does
    // not sleep.
    double now = 1.8e9;
    std::vector<std::string> dialogs;
    // The host is handed the store's address, so callers declare the store first and it is
    // destroyed last. The press callback answers with a button's index.
    auto launch = [&](FileDeviceStore& store, std::function<int(const std::vector<std::string>&)> press) {
        return std::make_unique<kel::sdl::DesktopHost>(
            kel::HostAddresses{"https://store/rate", "https://store/more", "https://store/share"},
            [&dialogs, press](const std::string&, const std::string& text, const std::vector<std::string>& b) {
                dialogs.push_back(text);
                return press(b);
            },
            [](const std::string&) { return true; }, [] {}, [&now] { return now; }, &store);
    };
    // Types "4", then OK (a wrong answer: every answer is 30 or more).
    auto wrong = [](const std::vector<std::string>& b) {
        if (b.size() == 1) return 0;
        // The flag is shared by all copies of the lambda and outlives each host. A round must
        // press in pairs, digit then OK, or the next launch would start with OK.
        static bool typed = false;
        typed = !typed;
        return typed ? static_cast<int>(std::find(b.begin(), b.end(), "4") - b.begin())
                     : static_cast<int>(std::find(b.begin(), b.end(), "OK") - b.begin());
    };
    const double locks[] = {30, 60, 300};
    for (double lock : locks) {
        {
            // This scope destroys the first host and store, so the next pair can learn of the miss
            // only from the folder.
            FileDeviceStore store((dir / "data").string());
            auto host = launch(store, wrong);
            host->call("rateUs");
            host->runPending();
        }
        FileDeviceStore store((dir / "data").string());  // the game restarted
        auto host = launch(store, [](const std::vector<std::string>&) { return 0; });
        // One short of the lock's end it must still hold, and the 2 added at the end of the loop
        // pass it. For the first lock that is 29, then 31 against 30, so the next round can miss
        // again and earn the longer lock.
        now += lock - 1;
        dialogs.clear();
        host->call("rateUs");
        host->runPending();
        // A single dialog means the host showed the lock notice and asked no question.
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_NE(dialogs[0].find("comes back in"), std::string::npos) << "a restart cleared the lock: " << dialogs[0];
        now += 2;
    }
    EXPECT_TRUE(kel::decodeGateLock(slurp(record("gate-lock"))));
}

}  // namespace
