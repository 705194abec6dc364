#include "gles2/gles2_shot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>

#include "engine/director.h"
#include "gles2/egl_offscreen.h"
#include "platform/gles2/gles2_renderer.h"
#include "platform/view.h"
#include "sim/sim.h"

namespace kel::gles2 {
namespace {

// The layout of the surface the run shows the game on (--surface), as the
// loop set it: one shot pixel a surface pixel.
ViewLayout runLayout() {
    Director& director = Director::instance();
    Size frame = director.openGLView() ? director.openGLView()->frameSize() : Size{768, 1024};
    return ViewLayout({static_cast<int>(frame.width), static_cast<int>(frame.height)}, director.winSize());
}

// One context and renderer for the whole run, so textures are made once.
struct GlShotTarget {
    OffscreenContext context;
    std::unique_ptr<Gles2Renderer> renderer;

    bool ready(PixelSize size, std::string& error) {
        if (renderer) return true;
        if (!context.create(size.width, size.height, error)) return false;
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
    const ViewLayout layout = runLayout();
    const PixelSize size = layout.surface();
    if (!target.ready(size, error)) return false;
    int x, y, w, h;
    layout.viewInPixels(x, y, w, h);
    // GL counts rows from the bottom.
    target.renderer->drawFrame(size.width, size.height, {x, size.height - y - h, w, h});
    return writePng(target.context.readPixels(), size.width, size.height, file, error);
}
}  // namespace

void installGles2Shot() {
    auto target = std::make_shared<GlShotTarget>();
    kelmora::sim::setShotFunction(
        [target](const std::string& file, std::string& error) { return shoot(*target, file, error); });
}

}  // namespace kel::gles2
