/*
 * Sets up an ES 2 context on an off-screen pbuffer and reads its picture back with the top row
 * first. create() has to succeed before the pixels are read, and it leaves its context current on
 * the calling thread, where the GL calls here expect it. The handles double as state: destroy()
 * releases whatever is set, so it serves a half-finished create(), a repeated one and the
 * destructor alike.
 */
#include "gles2/egl_offscreen.h"

#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>

namespace kel::gles2 {
namespace {
// Must follow the failed call directly, because each EGL call replaces the code that eglGetError
// returns. 12291, for example, is shown as 0x3003.
std::string eglError(const char* what) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%04x", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " failed (EGL error " + hex + ")";
}

// The surfaceless platform needs no X or Wayland server; without it, the
// default display (which does) is the fallback.
EGLDisplay openDisplay() {
    // Asking with no display lists the client extensions; an EGL that cannot do so returns null,
    // and the default display is used.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (extensions && std::strstr(extensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}
}  // namespace

OffscreenContext::~OffscreenContext() { destroy(); }

bool OffscreenContext::create(int w, int h, std::string& error) {
    destroy();
    display_ = openDisplay();
    if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr)) {
        error = eglError("eglInitialize");
        // Cleared so that a later destroy() does not terminate a display that was never
        // initialised.
        display_ = EGL_NO_DISPLAY;
        return false;
    }
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,    EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE,        8,               EGL_GREEN_SIZE,      8,
                                       EGL_BLUE_SIZE,       8,               EGL_ALPHA_SIZE,      8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call can succeed and still match nothing, hence the count test; the message then carries
    // 0x3000, EGL's success code.
    if (!eglChooseConfig(display_, configAttributes, &config, 1, &count) || count < 1) {
        error = eglError("eglChooseConfig (RGBA8 pbuffer, ES 2)");
        destroy();
        return false;
    }
    // eglCreateContext makes a context for the API bound to this thread, so the binding comes
    // first.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
    const EGLint surfaceAttributes[] = {EGL_WIDTH, w, EGL_HEIGHT, h, EGL_NONE};
    // Skipped after a failed context, so that the error read below is still the one from
    // eglCreateContext.
    if (context_ != EGL_NO_CONTEXT) surface_ = eglCreatePbufferSurface(display_, config, surfaceAttributes);
    if (context_ == EGL_NO_CONTEXT || surface_ == EGL_NO_SURFACE ||
        !eglMakeCurrent(display_, surface_, surface_, context_)) {
        error = eglError("making an ES 2 context on a pbuffer");
        destroy();
        return false;
    }
    w_ = w;
    h_ = h;
    return true;
}

void OffscreenContext::destroy() {
    if (display_ == EGL_NO_DISPLAY) return;
    // EGL puts off destroying a context or surface that is current, so both are released from the
    // thread first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    eglTerminate(display_);
    display_ = EGL_NO_DISPLAY;
    context_ = EGL_NO_CONTEXT;
    surface_ = EGL_NO_SURFACE;
    w_ = h_ = 0;
}

std::vector<uint8_t> OffscreenContext::readPixels() const {
    std::vector<uint8_t> bottomUp(static_cast<size_t>(w_) * h_ * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A row is w * 4 bytes, already a multiple of 4, so GL adds no padding and the rows can be
    // copied by plain arithmetic.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w_, h_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    const size_t row = static_cast<size_t>(w_) * 4;
    // With h_ = 4, row 0 of the result comes from GL's row 3 and row 3 from row 0. With no pbuffer
    // the loop does not run and the result is empty.
    for (int y = 0; y < h_; ++y)
        std::memcpy(&topDown[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(h_ - 1 - y) * row], row);
    return topDown;
}

std::string OffscreenContext::rendererName() const {
    // Null when no context is current.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "unknown";
}

}  // namespace kel::gles2
