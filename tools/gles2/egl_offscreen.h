#pragma once
// An OpenGL ES 2 context with no window and no display: an EGL pbuffer on
// Mesa's surfaceless platform (llvmpipe), for tests and the runner's GL shots.
#include <EGL/egl.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kel::gles2 {

class OffscreenContext {
public:
    OffscreenContext() = default;
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // Makes a w x h RGBA pbuffer and an ES 2 context current on it. False
    // with the reason in `error`.
    bool create(int w, int h, std::string& error);
    void destroy();
    // The pbuffer's pixels, RGBA, rows top to bottom (as a PNG stores them).
    std::vector<uint8_t> readPixels() const;
    int width() const { return w_; }
    int height() const { return h_; }
    // What runs it, for messages ("llvmpipe (LLVM 15...)").
    std::string rendererName() const;

private:
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    EGLSurface surface_ = EGL_NO_SURFACE;
    int w_ = 0, h_ = 0;
};

}  // namespace kel::gles2
