#pragma once
// The one shader program every draw uses: pixel-space positions, a texture
// (a white texel stands in for solid quads) modulated by a per-vertex colour.
#include <GLES2/gl2.h>

namespace kel::gles2 {

// Vertex layout shared with the batcher.
struct Vertex {
    float x = 0, y = 0;  // output pixels, origin top left, y down
    float u = 0, v = 0;  // texture coordinates
    unsigned char r = 255, g = 255, b = 255, a = 255;  // straight (not premultiplied) colour
};

class GlProgram {
public:
    // Compiles and links; false (and logs the driver's message) if that fails.
    bool create();
    void destroy();   // context current
    void forget() { program_ = 0; }  // context lost: nothing left to delete
    bool ready() const { return program_ != 0; }
    // Makes it current and maps a w x h pixel target onto clip space.
    void use(int targetWidth, int targetHeight) const;

    static constexpr GLuint kPosition = 0, kTexCoord = 1, kColor = 2;  // attribute locations

private:
    GLuint program_ = 0;
    GLint projection_ = -1;
    GLint sampler_ = -1;
};

}  // namespace kel::gles2
