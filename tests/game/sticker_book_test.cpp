// The sticker book as it is kept on the device: what a good book reads as,
// that anything else reads as an empty book and is written over by the next
// sticker, and that a device which refuses writes leaves the game playing.
#include "game/core/sticker_book.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "platform/device_store.h"

namespace {

using kelmora::KeptStickerBook;
using kelmora::StickerBook;

// Every good record in these tests starts with this line, so a case that adds to it tests the
// sticker lines rather than the heading.
const std::string kHead = std::string(StickerBook::kFirstLine) + "\n";

TEST(StickerBook, AGoodBookReadsBackAsWritten) {
    StickerBook book;
    ASSERT_TRUE(book.add("eye", 0));
    ASSERT_TRUE(book.add("face", 3));
    EXPECT_FALSE(book.add("eye", 0));  // one sticker per patient
    // The refused second "eye 0" must leave no trace: two stickers went in, so two lines come out.
    EXPECT_EQ(book.serialize(), kHead + "eye 0\nface 3\n");
    auto back = StickerBook::parse(book.serialize());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->stickers(), book.stickers());
    // The heading alone is a good book with no stickers, unlike a file of no bytes, which the next
    // test expects to be broken.
    EXPECT_TRUE(StickerBook::parse(kHead)->empty());
}

TEST(StickerBook, AnythingButAGoodBookIsBroken) {
    std::string many = kHead;
    // The <= makes one sticker more than the limit. The two letters keep the names distinct (0
    // gives "aa", 1 gives "ba", 26 gives "ab"), so the book is refused for its length and not for
    // a repeated sticker.
    for (int i = 0; i <= static_cast<int>(StickerBook::kMaxStickers); ++i)
        many += std::string(1, static_cast<char>('a' + i % 26)) + std::string(1, static_cast<char>('a' + i / 26)) + " 1\n";
    // The nul case passes its length, 7, because a string built from the bare literal would stop
    // at the nul and lose the rest of the line.
    const struct { const char* what; std::string bytes; } cases[] = {
        {"empty file", ""},
        {"cut in the first line", kHead.substr(0, 10)},
        {"cut in a sticker", kHead + "eye 0\nfac"},
        {"no final end of line", kHead + "eye 0"},
        {"another program's file", "{\"stickers\":[\"eye\"]}\n"},
        {"a newer version", "kelmora sticker book 2\neye 0\n"},
        {"windows line ends", "kelmora sticker book 1\r\neye 0\r\n"},
        {"a patient out of range", kHead + "eye 64\n"},
        {"a negative patient", kHead + "eye -1\n"},
        {"a signed zero", kHead + "eye -0\n"},
        {"a plus sign", kHead + "eye +1\n"},
        {"a leading zero", kHead + "eye 01\n"},
        {"a huge number", kHead + "eye 99999999999999999999\n"},
        {"capitals", kHead + "Eye 0\n"},
        {"a path as a surgery", kHead + "../eye 0\n"},
        {"a long surgery name", kHead + "abcdefghijklmnopq 0\n"},
        {"two spaces", kHead + "eye  0\n"},
        {"a sticker twice", kHead + "eye 0\neye 0\n"},
        {"a blank line", kHead + "\n"},
        {"a nul byte", kHead + std::string("eye\0 0\n", 7)},
        {"too many stickers", many},
        {"too large", kHead + std::string(kel::DeviceStore::kMaxRecordBytes, 'x') + "\n"},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so a reason left by the case before cannot pass for this one's.
        std::string why;
        EXPECT_FALSE(StickerBook::parse(c.bytes, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

// A store whose records the test sets and which can refuse writes.
class TestStore final : public kel::DeviceStore {
public:
    // Counts every call, whatever the key and whether or not a record is found, so a test can tell
    // a remembered book from one read again.
    std::optional<std::string> read(std::string_view key) override {
        ++reads;
        if (key == "stickers" && record) return record;
        return std::nullopt;
    }
    // A refusal returns before the record is touched, so what was kept earlier stays whole.
    bool write(std::string_view, std::string_view bytes) override {
        if (refuse) return false;
        record = std::string(bytes);
        return true;
    }
    bool remove(std::string_view) override {
        if (refuse) return false;
        record.reset();
        return true;
    }
    // Nothing here means no record at all; an empty string would be a record that exists and is
    // broken.
    std::optional<std::string> record;
    bool refuse = false;
    int reads = 0;
};

// The sink holds this object's address, so it is taken out in the destructor, before the lines it
// writes to are gone.
struct LogLines {
    LogLines() { kel::setLogSink([this](const std::string& line) { lines.push_back(line); }); }
    ~LogLines() { kel::setLogSink(nullptr); }
    std::vector<std::string> lines;
};

// Declare it after the store it installs: locals are destroyed in reverse order, so the store is
// uninstalled while it still exists.
struct WithStore {
    explicit WithStore(TestStore& store) { kel::setDeviceStore(&store); }
    ~WithStore() { kel::setDeviceStore(nullptr); }
};

TEST(KeptStickerBook, ABrokenBookIsLoggedOnceReadAsEmptyAndWrittenOverByTheNextSticker) {
    TestStore store;
    store.record = kHead + "eye 0\nfa";  // cut short while being written by something else
    WithStore installed(store);
    LogLines log;
    KeptStickerBook kept;
    EXPECT_TRUE(kept.book().empty());
    EXPECT_TRUE(kept.book().empty());
    // Two looks at the book cost one read, and the broken record is logged once, not at each look.
    EXPECT_EQ(store.reads, 1);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("broken"), std::string::npos);
    EXPECT_TRUE(kept.earn("lips", 1));
    // The broken record held a whole "eye 0" line, yet nothing of it is salvaged: the new record
    // has the new sticker alone.
    EXPECT_EQ(store.record, kHead + "lips 1\n");
    EXPECT_TRUE(kept.saved());
}

TEST(KeptStickerBook, ARefusedWriteKeepsTheBookForTheLaunchAndSaysSoOnce) {
    TestStore store;
    store.record = kHead + "eye 0\n";
    store.refuse = true;
    WithStore installed(store);
    LogLines log;
    KeptStickerBook kept;
    // True here means the sticker is new to the book, not that it reached the device; saved()
    // tells that.
    EXPECT_TRUE(kept.earn("face", 2));
    EXPECT_TRUE(kept.earn("face", 3));
    EXPECT_FALSE(kept.saved());
    // One sticker read from the store and two earned in spite of the refusals.
    EXPECT_EQ(kept.book().stickers().size(), 3u);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(store.record, kHead + "eye 0\n");  // the kept book is not harmed
    ASSERT_TRUE(kept.newest());
    EXPECT_EQ(kept.newest()->patient, 3);
    store.refuse = false;
    EXPECT_TRUE(kept.earn("eye", 1));  // the next sticker keeps the whole book
    // The stickers refused earlier are written along with the new one, in the order they were
    // earned and not sorted by surgery: "eye 1" comes last.
    EXPECT_EQ(store.record, kHead + "eye 0\nface 2\nface 3\neye 1\n");
    EXPECT_TRUE(kept.saved());
}

TEST(KeptStickerBook, EmptyingRemovesTheKeptBook) {
    TestStore store;
    store.record = kHead + "eye 0\n";
    WithStore installed(store);
    KeptStickerBook kept;
    EXPECT_FALSE(kept.earn("eye", 0));  // already there: nothing new to write
    kept.empty();
    EXPECT_TRUE(kept.book().empty());
    // The record itself is gone; writing an empty book instead would have left the heading here.
    EXPECT_FALSE(store.record);
    EXPECT_FALSE(kept.newest());
}

}  // namespace
