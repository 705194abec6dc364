// libFuzzer target: image decoding, as every sprite's file goes through it.
#include <cstddef>
#include <cstdint>

#include "engine/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kel::Image image;
    if (kel::decodeImage(data, size, image)) {
        // A decoded image must be exactly as large as it says.
        if (image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) __builtin_trap();
    }
    return 0;
}
