#pragma once
// The asset pack in a page: the page fetches it in parts (the title's files
// first) and writes each file into the page's file system under /pack as its
// part arrives. Every file of the pack exists from the start, so a sound the
// title asks for before its bytes are in still plays once they are
// (audio.js waits for them); reading one that has not arrived gives nothing.
#include "engine/assets.h"

namespace kel::web {

class WebAssets : public AssetSource {
public:
    std::optional<std::vector<unsigned char>> read(const std::string& name) override;
    bool exists(const std::string& name) override;
    bool arriving(const std::string& name) override;
};

}  // namespace kel::web
