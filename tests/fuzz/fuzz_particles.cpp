// libFuzzer target: the particle-description reader, from XML through the
// embedded texture (base64, gzip, PNG) to a few frames of simulation.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/image.h"
#include "engine/log.h"
#include "engine/particles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (kel::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    std::vector<unsigned char> xml(data, data + size);
    std::string error;
    auto config = kel::parseParticleDescription(xml, &error);
    if (config) {
        auto ps = kel::ParticleSystem::createWithConfig(*config, "fuzz.plist");
        for (int i = 0; i < 5; ++i) ps->update(1.0f / 60.0f);
    }
    // Each input starts from an empty cache, so memory cannot pile up across inputs.
    kel::ImageCache::instance().clear();
    return 0;
}
