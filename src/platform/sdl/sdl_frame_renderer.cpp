/*
 * Keeps one off-screen texture between frames for views that don't fill the output. drawFrame asks
 * viewTexture for it, which remakes it when the wanted size changes or when deviceReset has
 * dropped it.
 */
#include "platform/sdl/sdl_frame_renderer.h"

#include "engine/log.h"

namespace kel::sdl {

SdlFrameRenderer::SdlFrameRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), scene_(std::make_unique<SceneRenderer>(renderer)) {}

SdlFrameRenderer::~SdlFrameRenderer() {
    if (view_) SDL_DestroyTexture(view_);
}

void SdlFrameRenderer::deviceReset() {
    view_ = nullptr;  // destroyed with the device
    viewW_ = viewH_ = 0;
    scene_ = std::make_unique<SceneRenderer>(renderer_);
    contentLost_ = true;
}

SDL_Texture* SdlFrameRenderer::viewTexture(int w, int h) {
    if (view_ && viewW_ == w && viewH_ == h) return view_;
    if (view_) SDL_DestroyTexture(view_);
    view_ = SDL_RenderTargetSupported(renderer_)
                ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h)
                : nullptr;
    if (!view_) kel::platformLog("video", std::string("no off-screen view texture: ") + SDL_GetError());
    viewW_ = w;
    viewH_ = h;
    return view_;
}

void SdlFrameRenderer::drawFrame(const ViewLayout& layout) {
    int x, y, w, h, outW = 0, outH = 0;
    layout.viewInPixels(x, y, w, h);
    // A 576 x 768 view at x 212 in a 1000 x 768 output fails the test below and goes through the
    // texture; at 0, 0 in a 576 x 768 output it passes.
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    if (x == 0 && y == 0 && w == outW && h == outH) {
        scene_->drawFrame();
        return;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // Returns only after the clear, so an empty view still leaves a black frame, and no texture of
    // zero size is asked for.
    if (w <= 0 || h <= 0) return;
    SDL_Texture* texture = viewTexture(w, h);
    // A renderer without render targets draws the scene stretched over the
    // whole window, bars lost: better than no picture.
    if (!texture) {
        scene_->drawFrame();
        return;
    }
    SDL_SetRenderTarget(renderer_, texture);
    scene_->drawFrame();
    // The window must be the target again before the copy, or the texture would be copied onto
    // itself.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_Rect dst{x, y, w, h};
    SDL_RenderCopy(renderer_, texture, nullptr, &dst);
}

}  // namespace kel::sdl
