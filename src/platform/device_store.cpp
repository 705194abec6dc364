/*
 * Checks record names, holds records in a map, and hands callers of deviceStore() the installed
 * store, or a process-wide memory store when none is installed.
 */
#include "platform/device_store.h"

#include <algorithm>

namespace kel {

bool isDeviceStoreKey(std::string_view key) {
    if (key.empty() || key.size() > 32) return false;
    return std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

std::optional<std::string> MemoryDeviceStore::read(std::string_view key) {
    auto it = records_.find(key);
    if (it == records_.end()) return std::nullopt;
    return it->second;
}

bool MemoryDeviceStore::write(std::string_view key, std::string_view bytes) {
    if (!isDeviceStoreKey(key) || bytes.size() > kMaxRecordBytes) return false;
    records_.insert_or_assign(std::string(key), std::string(bytes));
    return true;
}

bool MemoryDeviceStore::remove(std::string_view key) {
    auto it = records_.find(key);
    // Looked up first because the map finds by string_view, while erasing by key would need a
    // std::string built.
    if (it != records_.end()) records_.erase(it);
    return true;
}

namespace {
MemoryDeviceStore& launchMemory() {
    static MemoryDeviceStore store;
    return store;
}
DeviceStore* g_store = nullptr;
}  // namespace

void setDeviceStore(DeviceStore* store) {
    g_store = store;
    // Assigning a fresh store empties the records but keeps the same object, so a reference from
    // deviceStore() to the memory store stays valid.
    if (!store) launchMemory() = MemoryDeviceStore{};
}

DeviceStore& deviceStore() { return g_store ? *g_store : launchMemory(); }

}  // namespace kel
