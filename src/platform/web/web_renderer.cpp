#include "platform/web/web_renderer.h"

#include <GLES2/gl2.h>

namespace kel::web {

// Until the shared OpenGL ES 2 renderer is in, the canvas is only cleared.
void WebRenderer::drawFrame(const ViewLayout& layout) {
    glViewport(0, 0, layout.surface().width, layout.surface().height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace kel::web
