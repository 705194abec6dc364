#include "platform/sdl/sdl_frame_renderer.h"

namespace kel::sdl {

SdlFrameRenderer::SdlFrameRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), scene_(std::make_unique<SceneRenderer>(renderer)) {
    // A window's software framebuffer keeps its pixels between frames, so a
    // frame redraws only what moved (the GPU renderers draw whole frames).
    scene_->trackDamage(true);
}

void SdlFrameRenderer::deviceReset() {
    scene_ = std::make_unique<SceneRenderer>(renderer_);
    scene_->trackDamage(true);
    contentLost_ = true;
}

void SdlFrameRenderer::present(SDL_Window* window) {
    const std::vector<SDL_Rect>* damage = drawn_ ? scene_->damage() : nullptr;
    drawn_ = false;
    if (!damage || !window) {
        SDL_RenderPresent(renderer_);
        return;
    }
    // Only the rectangles redrawn go to the screen; the rest shows what it showed.
    SDL_RenderFlush(renderer_);
    if (!damage->empty() &&
        SDL_UpdateWindowSurfaceRects(window, damage->data(), static_cast<int>(damage->size())) != 0)
        SDL_RenderPresent(renderer_);
}

void SdlFrameRenderer::drawFrame(const ViewLayout& layout) {
    int x, y, w, h;
    layout.viewInPixels(x, y, w, h);
    if (w <= 0 || h <= 0) {  // minimised: nothing to show
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        scene_->redrawWhole();
        drawn_ = false;
        return;
    }
    scene_->placeFrame(x, y, w, h);
    scene_->drawFrame();
    drawn_ = true;
}

}  // namespace kel::sdl
