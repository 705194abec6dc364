#pragma once
// Draws the frame on the canvas's WebGL 1 context with the shared OpenGL ES
// 2 renderer, into the loop's letterboxed view.
#include "platform/gles2/gles2_renderer.h"
#include "platform/platform.h"

namespace kel::web {

class WebRenderer : public FrameRenderer {
public:
    // The canvas's WebGL context must be current.
    WebRenderer() = default;
    void drawFrame(const ViewLayout& layout) override;
    // The browser took the context away (a tab in the background on a
    // phone, a GPU reset): GL objects are forgotten and remade on return.
    void contextLost() { gl_.contextLost(); }

private:
    gles2::Gles2Renderer gl_;
};

}  // namespace kel::web
