// The kept sticker book is read from a file anyone can write: whatever it
// holds must read as a good book or as broken, never crash, and a good one
// must write back to the very same bytes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/core/sticker_book.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (auto book = kelmora::StickerBook::parse(bytes)) {
        if (book->serialize() != bytes) std::abort();
    }
    return 0;
}
