#include "platform/sdl/sdl_frame_renderer.h"

namespace kel::sdl {

SdlFrameRenderer::SdlFrameRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), scene_(std::make_unique<SceneRenderer>(renderer)) {}

void SdlFrameRenderer::deviceReset() {
    scene_ = std::make_unique<SceneRenderer>(renderer_);
    contentLost_ = true;
}

void SdlFrameRenderer::drawFrame(const ViewLayout& layout) {
    int x, y, w, h;
    layout.viewInPixels(x, y, w, h);
    if (w <= 0 || h <= 0) {  // minimised: nothing to show
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        return;
    }
    scene_->placeFrame(x, y, w, h);
    scene_->drawFrame();
}

}  // namespace kel::sdl
