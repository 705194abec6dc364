#include "platform/web/web_renderer.h"

namespace kel::web {

void WebRenderer::drawFrame(const ViewLayout& layout) {
    // Anything made in a lost context is lost too: wait for it to come back.
    if (lost_) return;
    int x = 0, y = 0, w = 0, h = 0;
    layout.viewInPixels(x, y, w, h);
    const PixelSize s = layout.surface();
    // The layout counts rows from the top; GL from the bottom.
    gl_.drawFrame(s.width, s.height, {x, s.height - y - h, w, h});
}

}  // namespace kel::web
