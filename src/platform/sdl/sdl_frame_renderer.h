#pragma once
// The loop's renderer on SDL: the scene renderer drawing into the view
// rectangle of the window, black bars around it. When the window has the
// design's shape the scene is drawn straight to it; otherwise into an
// off-screen texture of the view's size, then copied into place, so the
// scene renderer always draws a whole output of the design's shape.
#include <SDL.h>

#include <memory>
#include <utility>

#include "platform/platform.h"
#include "platform/sdl_render/scene_renderer.h"

namespace kel::sdl {

class SdlFrameRenderer : public FrameRenderer {
public:
    // `renderer` is owned by the caller and must outlive this object.
    explicit SdlFrameRenderer(SDL_Renderer* renderer);
    ~SdlFrameRenderer() override;
    SdlFrameRenderer(const SdlFrameRenderer&) = delete;
    SdlFrameRenderer& operator=(const SdlFrameRenderer&) = delete;

    void drawFrame(const ViewLayout& layout) override;
    // Every texture is gone with a lost device: start afresh.
    void deviceReset();
    // The window's content is gone (uncovered, restored, render targets
    // reset): the loop draws the next frame even if nothing changed.
    void contentLost() { contentLost_ = true; }
    bool takeContentLost() override { return std::exchange(contentLost_, false); }
    SceneRenderer& scene() { return *scene_; }

private:
    SDL_Texture* viewTexture(int w, int h);

    SDL_Renderer* renderer_;
    std::unique_ptr<SceneRenderer> scene_;
    SDL_Texture* view_ = nullptr;
    int viewW_ = 0, viewH_ = 0;
    bool contentLost_ = false;
};

}  // namespace kel::sdl
