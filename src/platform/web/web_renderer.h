#pragma once
// Draws the frame on the canvas's WebGL context.
#include "platform/platform.h"

namespace kel::web {

class WebRenderer : public FrameRenderer {
public:
    void drawFrame(const ViewLayout& layout) override;
};

}  // namespace kel::web
