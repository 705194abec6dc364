#pragma once
// The loop's renderer on SDL: the scene renderer drawing the whole window,
// the design frame where the view layout puts it and the running screen's
// backdrop around it.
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
    SdlFrameRenderer(const SdlFrameRenderer&) = delete;
    SdlFrameRenderer& operator=(const SdlFrameRenderer&) = delete;

    void drawFrame(const ViewLayout& layout) override;
    // Every texture is gone with a lost device: start afresh.
    void deviceReset();
    // The window's content is gone (uncovered, restored, render targets
    // reset): the loop draws the next frame even if nothing changed.
    void contentLost() {
        contentLost_ = true;
        scene_->redrawWhole();
    }
    // Shows the frame just drawn: on a software window only the rectangles
    // it redrew, else the whole of it.
    void present(SDL_Window* window);
    bool takeContentLost() override { return std::exchange(contentLost_, false); }
    SceneRenderer& scene() { return *scene_; }

private:
    SDL_Renderer* renderer_;
    std::unique_ptr<SceneRenderer> scene_;
    bool contentLost_ = false;
    bool drawn_ = false;  // the scene renderer drew the frame now shown
};

}  // namespace kel::sdl
