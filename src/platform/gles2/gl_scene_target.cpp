/*
 * Keeps one colour texture attached to a framebuffer, reused while the requested size stays the
 * same. A size that failed is remembered, so later calls return at once instead of building it
 * again.
 */
#include "platform/gles2/gl_scene_target.h"

#include "engine/log.h"

namespace kel::gles2 {

void SceneTarget::destroy() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
    forget();
}

bool SceneTarget::bind(int w, int h) {
    if (w <= 0 || h <= 0) return false;
    // The old picture is still in the texture here, so the caller clears it.
    if (framebuffer_ && w == w_ && h == h_) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        return true;
    }
    if (failed_ && w == w_ && h == h_) return false;
    destroy();
    w_ = w;
    h_ = h;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // The default minifying filter expects mipmaps, and without them the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        failed_ = false;
        return true;
    }
    if (!failed_) kel::log("renderer: no off-screen scene copy at %d x %d; transitions cut over half way", w, h);
    destroy();
    // destroy() has reset the size and the flag through forget(), so the failure is recorded only
    // after it.
    w_ = w;
    h_ = h;
    failed_ = true;
    return false;
}

}  // namespace kel::gles2
