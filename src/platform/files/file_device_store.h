#pragma once
// The desktop's device store: one file per record in the game's data folder
// ($XDG_DATA_HOME/kelmora/, else ~/.local/share/kelmora/), each read and
// replaced by the rules of safe_file.h. Anything odd in a record's place (a
// link, a FIFO, a folder, a file past the record cap) is logged once and
// taken as no record; a write that cannot be made is logged once and
// reported, so the caller keeps its value in memory.
#include <set>
#include <string>

#include "platform/device_store.h"

namespace kel::files {

// $XDG_DATA_HOME/kelmora, else $HOME/.local/share/kelmora (only absolute
// settings count); empty when neither is set.
std::string gameDataFolder();

class FileDeviceStore final : public DeviceStore {
public:
    // folder: where the records are kept; empty: nowhere (every read finds
    // nothing, every write is refused).
    explicit FileDeviceStore(std::string folder = gameDataFolder());

    std::optional<std::string> read(std::string_view key) override;
    bool write(std::string_view key, std::string_view bytes) override;
    bool remove(std::string_view key) override;

    const std::string& folder() const { return folder_; }

private:
    void logOnce(std::string_view key, const std::string& what);

    std::string folder_;
    std::set<std::string, std::less<>> logged_;
};

}  // namespace kel::files
