#pragma once
// What the game keeps on the device, and nothing else: a few small named
// records (the child's sticker book, the parental gate's lock-out). Each
// host keeps them its own way (the desktop in its data folder, the page in
// its own storage, Android through the Java host's key-value store) and
// installs its store here through the platform; nothing of it is ever sent
// anywhere. Without a host store (the runner, a host that has none) records
// live in memory for the launch.
//
// Threads: the loop's thread only.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kel {

class DeviceStore {
public:
    // A record is small; a larger one is not read (the host logs it once and
    // the caller gets nothing, as for a missing record).
    static constexpr size_t kMaxRecordBytes = 64 * 1024;

    virtual ~DeviceStore() = default;
    // The record's bytes; nullopt when there is none or it cannot be read
    // (unreadable, not a regular file, too large: logged once by the host).
    virtual std::optional<std::string> read(std::string_view key) = 0;
    // Replaces the record whole or not at all. False when the storage
    // refused (private browsing, a read-only folder, a full disk): the
    // caller keeps its value in memory and the game goes on.
    virtual bool write(std::string_view key, std::string_view bytes) = 0;
    // Removes the record; true when it is gone (or never was).
    virtual bool remove(std::string_view key) = 0;
};

// True for the names records may have: 1 to 32 of a-z, 0-9, '-' and '_',
// so a key is always a plain file name and a plain storage key.
bool isDeviceStoreKey(std::string_view key);

// Records in memory, for one launch.
class MemoryDeviceStore final : public DeviceStore {
public:
    std::optional<std::string> read(std::string_view key) override;
    bool write(std::string_view key, std::string_view bytes) override;
    bool remove(std::string_view key) override;

private:
    std::map<std::string, std::string, std::less<>> records_;
};

// Non-owning; null puts back the launch's memory store (which a new
// setDeviceStore(nullptr) empties, so nothing of one launch reaches the next).
void setDeviceStore(DeviceStore* store);
DeviceStore& deviceStore();

}  // namespace kel
