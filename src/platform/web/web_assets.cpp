#include "platform/web/web_assets.h"

#include <emscripten/emscripten.h>

#include <fstream>
#include <iterator>

// The page's list of the pack's files (page.js, Module.kelmoraPack). A page
// without one (none made it) has only what is in its file system.
EM_JS(int, kel_js_pack_has, (const char* name), {
    const pack = Module['kelmoraPack'];
    return pack ? (pack.has(UTF8ToString(name)) ? 1 : 0) : -1;
});

// Listed in the pack, its part not yet written.
EM_JS(int, kel_js_pack_arriving, (const char* name), {
    const pack = Module['kelmoraPack'];
    return pack && pack.arriving ? (pack.arriving(UTF8ToString(name)) ? 1 : 0) : 0;
});

namespace kel::web {

bool WebAssets::arriving(const std::string& name) { return kel_js_pack_arriving(name.c_str()) == 1; }

std::optional<std::vector<unsigned char>> WebAssets::read(const std::string& name) {
    std::ifstream in(assetRoot() + "/" + name, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WebAssets::exists(const std::string& name) {
    const int listed = kel_js_pack_has(name.c_str());
    if (listed >= 0) return listed == 1;
    return std::ifstream(assetRoot() + "/" + name).good();
}

}  // namespace kel::web
