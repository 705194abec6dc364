/*
 * Clears the whole drawable to opaque black; needs a current GL context.
 */
#include "platform/web/frame_painter.h"

#include <GLES2/gl2.h>

namespace kel::web {

void FramePainter::paint(int drawableWidth, int drawableHeight) {
    glViewport(0, 0, drawableWidth, drawableHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace kel::web
