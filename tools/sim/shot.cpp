#include "sim/shot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>

#include "engine/director.h"
#include "platform/sdl_render/scene_renderer.h"
#include "platform/view.h"
#include "sim/sim.h"

namespace kelmora::sim {
namespace {

// The layout of the surface the run shows the game on (--surface), as the
// loop set it: one shot pixel a surface pixel.
kel::ViewLayout runLayout() {
    kel::Director& director = kel::Director::instance();
    kel::Size frame = director.openGLView() ? director.openGLView()->frameSize() : kel::Size{768, 1024};
    return kel::ViewLayout({static_cast<int>(frame.width), static_cast<int>(frame.height)}, director.winSize());
}

// One surface and renderer for the whole run, so textures are made once.
struct ShotTarget {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<kel::sdl::SceneRenderer> scene;

    bool ready(kel::PixelSize size, std::string& error) {
        if (scene) return true;
        // The channel order of the textures the software renderer makes (and of
        // a window framebuffer): SDL blends between those on its fast path.
        surface = SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
        if (!renderer) {
            error = std::string("no software renderer: ") + SDL_GetError();
            return false;
        }
        scene = std::make_unique<kel::sdl::SceneRenderer>(renderer, surface);
        return true;
    }
    ~ShotTarget() {
        scene.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

bool shoot(ShotTarget& target, const std::string& file, std::string& error) {
    const kel::ViewLayout layout = runLayout();
    if (!target.ready(layout.surface(), error)) return false;
    int x, y, w, h;
    layout.viewInPixels(x, y, w, h);
    target.scene->placeFrame(x, y, w, h);
    target.scene->drawFrame();
    SDL_RenderPresent(target.renderer);  // the software renderer draws its queue here
    if (IMG_SavePNG(target.surface, file.c_str()) != 0) {
        error = "cannot write '" + file + "': " + IMG_GetError();
        return false;
    }
    return true;
}
}  // namespace

void installSoftwareShot() {
    auto target = std::make_shared<ShotTarget>();
    setShotFunction([target](const std::string& file, std::string& error) { return shoot(*target, file, error); });
}

}  // namespace kelmora::sim
