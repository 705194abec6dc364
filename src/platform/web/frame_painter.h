#pragma once
// What draws a frame on the canvas. Until the shared OpenGL ES 2 renderer
// is in, the canvas is only cleared.
namespace kel::web {

class FramePainter {
public:
    void paint(int drawableWidth, int drawableHeight);
    void contextLost() {}
};

}  // namespace kel::web
