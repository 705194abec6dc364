#pragma once

namespace kel::gles2 {

// Makes the runner's `shot FILE` draw the current frame through the OpenGL
// ES 2 renderer on an off-screen EGL context (768 x 1024, one pixel a design
// point, as the software shots), so the two renderers can be compared.
void installGles2Shot();

}  // namespace kel::gles2
