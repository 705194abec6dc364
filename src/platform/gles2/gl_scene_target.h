#pragma once
// An off-screen copy of a whole scene, the size of the output: the radial
// wipe and the page turn draw the old scene from it.
#include <GLES2/gl2.h>

namespace kel::gles2 {

class SceneTarget {
public:
    // Binds the target at w x h (remade when the size changes). False if
    // this GPU cannot render to it (logged once); nothing is bound then.
    bool bind(int w, int h);
    GLuint texture() const { return texture_; }
    void destroy();  // context current
    void forget() {
        texture_ = framebuffer_ = 0;
        w_ = h_ = 0;
        failed_ = false;
    }

private:
    GLuint texture_ = 0, framebuffer_ = 0;
    int w_ = 0, h_ = 0;
    bool failed_ = false;  // said once; tried again only after a new size or context
};

}  // namespace kel::gles2
