#include "platform/web/web_platform.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <string>

#include "engine/log.h"
#include "platform/web/web_renderer.h"

namespace kel::web {
namespace {
constexpr const char* kCanvas = "#canvas";
}

WebPlatform::~WebPlatform() = default;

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
    renderer_ = std::make_unique<WebRenderer>();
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
