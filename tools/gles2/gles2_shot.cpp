#include "gles2/gles2_shot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>

#include "gles2/egl_offscreen.h"
#include "platform/gles2/gles2_renderer.h"
#include "sim/sim.h"

namespace kel::gles2 {
namespace {
constexpr int kShotWidth = 768;
constexpr int kShotHeight = 1024;

// One context and renderer for the whole run, so textures are made once.
struct GlShotTarget {
    OffscreenContext context;
    std::unique_ptr<Gles2Renderer> renderer;

    bool ready(std::string& error) {
        if (renderer) return true;
        if (!context.create(kShotWidth, kShotHeight, error)) return false;
        renderer = std::make_unique<Gles2Renderer>();
        return true;
    }
    ~GlShotTarget() { renderer.reset(); }  // while the context is still current
};

bool writePng(const std::vector<uint8_t>& rgba, int w, int h, const std::string& file, std::string& error) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), w, h, 32, w * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = std::string("no surface for the picture: ") + SDL_GetError();
        return false;
    }
    int rc = IMG_SavePNG(surface, file.c_str());
    SDL_FreeSurface(surface);
    if (rc != 0) {
        error = "cannot write '" + file + "': " + IMG_GetError();
        return false;
    }
    return true;
}

bool shoot(GlShotTarget& target, const std::string& file, std::string& error) {
    if (!target.ready(error)) return false;
    target.renderer->drawFrame(kShotWidth, kShotHeight, {0, 0, kShotWidth, kShotHeight});
    return writePng(target.context.readPixels(), kShotWidth, kShotHeight, file, error);
}
}  // namespace

void installGles2Shot() {
    auto target = std::make_shared<GlShotTarget>();
    kelmora::sim::setShotFunction(
        [target](const std::string& file, std::string& error) { return shoot(*target, file, error); });
}

}  // namespace kel::gles2
