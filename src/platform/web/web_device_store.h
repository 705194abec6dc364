#pragma once
// The page's device store: the game's records in the page's own storage
// (localStorage, under "kelmora-<key>"), through the page's KelmoraStore
// (page/host.js), which the parental gate's lock shares. A record's bytes
// are kept one character per byte. Private browsing, a full quota or a
// storage the browser refuses: reads find nothing, writes say false.
#include "platform/device_store.h"

namespace kel::web {

class WebDeviceStore final : public DeviceStore {
public:
    std::optional<std::string> read(std::string_view key) override;
    bool write(std::string_view key, std::string_view bytes) override;
    bool remove(std::string_view key) override;
};

}  // namespace kel::web
