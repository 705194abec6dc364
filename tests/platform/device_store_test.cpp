// The records the game keeps: what a launch keeps in memory when its host
// has no store, and that nothing of one launch reaches the next.
#include "platform/device_store.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DeviceStore, KeysArePlainNames) {
    struct Case { const char* key; bool ok; };
    const Case cases[] = {
        {"stickers", true}, {"gate-lock", true}, {"a_1", true},
        {"", false}, {"../stickers", false}, {"Stickers", false}, {"a/b", false},
        {"a.b", false}, {"abcdefghijklmnopqrstuvwxyz0123456", false},  // 33 characters
    };
    for (const Case& c : cases) EXPECT_EQ(kel::isDeviceStoreKey(c.key), c.ok) << c.key;
}

TEST(DeviceStore, MemoryStoreKeepsWholeRecordsAndRefusesOversizedOnes) {
    kel::MemoryDeviceStore store;
    EXPECT_FALSE(store.read("stickers"));
    EXPECT_TRUE(store.write("stickers", "one"));
    EXPECT_TRUE(store.write("stickers", "two"));
    EXPECT_EQ(store.read("stickers").value_or(""), "two");
    EXPECT_FALSE(store.write("stickers", std::string(kel::DeviceStore::kMaxRecordBytes + 1, 'x')));
    EXPECT_EQ(store.read("stickers").value_or(""), "two");
    EXPECT_FALSE(store.write("../etc", "x"));
    EXPECT_TRUE(store.remove("stickers"));
    EXPECT_FALSE(store.read("stickers"));
}

TEST(DeviceStore, TheLaunchMemoryIsEmptiedWhenTheHostStoreGoes) {
    kel::setDeviceStore(nullptr);
    ASSERT_TRUE(kel::deviceStore().write("stickers", "first launch"));
    kel::MemoryDeviceStore host;
    kel::setDeviceStore(&host);
    EXPECT_FALSE(kel::deviceStore().read("stickers"));  // the host's, not the launch memory
    kel::setDeviceStore(nullptr);                        // the launch ends
    EXPECT_FALSE(kel::deviceStore().read("stickers"));
}

}  // namespace
