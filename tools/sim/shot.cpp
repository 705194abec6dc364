#include "sim/shot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>

#include "platform/sdl_render/scene_renderer.h"
#include "sim/sim.h"

namespace kelmora::sim {
namespace {
constexpr int kShotWidth = 768;  // the design space, one pixel a point
constexpr int kShotHeight = 1024;

// One surface and renderer for the whole run, so textures are made once.
struct ShotTarget {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<kel::sdl::SceneRenderer> scene;

    bool ready(std::string& error) {
        if (scene) return true;
        // The channel order of the textures the software renderer makes (and of
        // a window framebuffer): SDL blends between those on its fast path.
        surface = SDL_CreateRGBSurfaceWithFormat(0, kShotWidth, kShotHeight, 32, SDL_PIXELFORMAT_ARGB8888);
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
    if (!target.ready(error)) return false;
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
