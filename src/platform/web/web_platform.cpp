#include "platform/web/web_platform.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <string>

#include "engine/log.h"
#include "platform/web/web_renderer.h"

namespace kel::web {
namespace {
constexpr const char* kCanvas = "#canvas";

EM_BOOL onContextLost(int, const void*, void* platform) {
    static_cast<WebPlatform*>(platform)->contextLost();
    return EM_TRUE;  // asks the browser to give the context back
}

EM_BOOL onContextRestored(int, const void*, void* platform) {
    static_cast<WebPlatform*>(platform)->contextRestored();
    return EM_TRUE;
}
}  // namespace

WebPlatform::~WebPlatform() {
    if (context_ <= 0) return;  // it never listened
    emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, EM_FALSE, nullptr);
}

FrameRenderer* WebPlatform::renderer() { return renderer_.get(); }

// The lost context's objects are gone with it, but the page's GL layer
// keeps a name for each until it is deleted: forget them all, or every loss
// leaves a full set behind. (One context per page, so every name is its.)
EM_JS(void, kel_js_forget_gl_names, (), {
    for (const table of [GL.textures, GL.buffers, GL.programs, GL.shaders, GL.framebuffers, GL.renderbuffers])
        table.fill(null);
});

void WebPlatform::contextLost() {
    if (renderer_) renderer_->contextLost();
    kel_js_forget_gl_names();
}

void WebPlatform::contextRestored() {
    // The same context object comes back, empty; the renderer refills it.
    emscripten_webgl_make_context_current(context_);
    if (renderer_) renderer_->contextRestored();
}

bool WebPlatform::createSurface(const ContextAttributes& want) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = want.alpha;
    attrs.depth = want.depth;
    attrs.stencil = want.stencil;
    attrs.antialias = false;  // quads only; their edges come from the artwork
    attrs.premultipliedAlpha = false;
    attrs.majorVersion = 1;
    attrs.minorVersion = 0;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attrs);
    if (context <= 0) {
        platformLog("video", "this browser gives no WebGL context (error " + std::to_string(context) + ")");
        return false;
    }
    emscripten_webgl_make_context_current(context);
    context_ = context;
    renderer_ = std::make_unique<WebRenderer>();
    emscripten_set_webglcontextlost_callback(kCanvas, this, EM_FALSE, onContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_FALSE, onContextRestored);
    return true;
}

void WebPlatform::cssSize(double& width, double& height) const {
    emscripten_get_element_css_size(kCanvas, &width, &height);
}

PixelSize WebPlatform::surfaceSize() const {
    PixelSize s;
    emscripten_get_canvas_element_size(kCanvas, &s.width, &s.height);
    return s;
}

PixelInsets WebPlatform::safeAreaInsets() const {
    double cssW = 0, cssH = 0;
    cssSize(cssW, cssH);
    const PixelSize s = surfaceSize();
    if (cssW <= 0 || cssH <= 0) return {};
    // Top, right, bottom, left, as CSS writes them.
    auto inset = [](int side) {
        return EM_ASM_DOUBLE({ const a = window.kelmoraSafeArea; return a && a[$0] > 0 ? a[$0] : 0; }, side);
    };
    const double sx = s.width / cssW, sy = s.height / cssH;
    return {inset(0) * sy, inset(1) * sx, inset(2) * sy, inset(3) * sx};
}

double WebPlatform::nowSeconds() const { return manualClock_ ? manualNow_ : emscripten_get_now() / 1000.0; }

// The loop never blocks in a page; say so once if something asks.
void WebPlatform::waitEvents(double) {
    static bool said = false;
    if (!said) platformLog("web", "waitEvents is not supported in a page: the loop runs on animation frames");
    said = true;
}
void WebPlatform::idle(double) {
    static bool said = false;
    if (!said) platformLog("web", "idle is not supported in a page: the browser paces the frames");
    said = true;
}

}  // namespace kel::web
