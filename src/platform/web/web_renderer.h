#pragma once
// Draws the frame on the canvas's WebGL 1 context with the shared OpenGL ES
// 2 renderer, into the loop's letterboxed view.
#include <utility>

#include "platform/gles2/gles2_renderer.h"
#include "platform/platform.h"

namespace kel::web {

class WebRenderer : public FrameRenderer {
public:
    // The canvas's WebGL context must be current.
    WebRenderer() = default;
    void drawFrame(const ViewLayout& layout) override;
    // The browser took the context away (a tab in the background on a
    // phone, a GPU reset): GL objects are forgotten, nothing is drawn until
    // the context is back, and the first frame after that remakes them.
    void contextLost() {
        lost_ = true;
        gl_.contextLost();
    }
    void contextRestored() {
        lost_ = false;
        redraw_ = true;
    }
    bool takeContentLost() override { return std::exchange(redraw_, false); }
    void prepareTexture(const Image& image) {
        if (!lost_) gl_.prepareTexture(image);
    }

private:
    gles2::Gles2Renderer gl_;
    bool lost_ = false;
    bool redraw_ = false;
};

}  // namespace kel::web
