#include "platform/android/android_platform.h"

// Compiles to nothing outside the Java build.
#if KELMORA_JAVA_HOST

namespace kelmora::android {

AndroidPlatform::AndroidPlatform(std::unique_ptr<PlatformParts> parts, JavaDeviceStore& store)
    : parts_(std::move(parts)), store_(store) {}

}  // namespace kelmora::android
#endif
