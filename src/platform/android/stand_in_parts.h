#pragma once
// What the stand-in build's parts let the test hooks read.
#if KELMORA_JAVA_HOST
#include <string>

namespace kelmora::android {

// The running game's trace so far (JSON Lines, as kelmora-sim writes it).
std::string standInTrace();

}  // namespace kelmora::android
#endif
