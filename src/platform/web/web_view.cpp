/*
 * Ties the page's canvas to the engine's GL view and creates the WebGL 1 context on it. The view
 * works in CSS pixels: the factory gives it that size when it is made and syncViewSize updates it
 * later. Both read the canvas afresh through canvasSize.
 */
#include "platform/web/web_view.h"

#include <emscripten/html5.h>

#include "app/AppDelegate.h"
#include "engine/log.h"

namespace kel::web {
namespace {
constexpr const char* kCanvas = "#canvas";
}

CanvasSize canvasSize() {
    CanvasSize s;
    emscripten_get_canvas_element_size(kCanvas, &s.drawableWidth, &s.drawableHeight);
    emscripten_get_element_css_size(kCanvas, &s.cssWidth, &s.cssHeight);
    return s;
}

void installViewFactory() {
    // The canvas is measured when the factory runs, not when it is installed.
    GLView::setFactory([](const std::string& name) {
        CanvasSize s = canvasSize();
        return std::make_unique<GLView>(name, Size{static_cast<float>(s.cssWidth), static_cast<float>(s.cssHeight)});
    });
}

void syncViewSize() {
    GLView* view = Director::instance().openGLView();
    if (!view) return;
    CanvasSize s = canvasSize();
    // A canvas that measures zero in either direction leaves the view at its last size.
    if (s.cssWidth > 0 && s.cssHeight > 0)
        view->setFrameSize({static_cast<float>(s.cssWidth), static_cast<float>(s.cssHeight)});
}

bool createContext() {
    const auto want = kelmora::AppDelegate::contextAttrs();
    EmscriptenWebGLContextAttributes attrs;
    // Defaults go in first, because only some of the fields are set below.
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = want.alpha > 0;
    attrs.depth = want.depth > 0;
    attrs.stencil = want.stencil > 0;
    attrs.antialias = false;  // quads only; the edges come from the artwork
    attrs.premultipliedAlpha = false;
    attrs.majorVersion = 1;
    attrs.minorVersion = 0;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attrs);
    // Valid handles are positive; zero or a negative error code means failure.
    if (context <= 0) {
        platformLog("video", "this browser gives no WebGL context (error " + std::to_string(context) + ")");
        return false;
    }
    emscripten_webgl_make_context_current(context);
    return true;
}

}  // namespace kel::web
