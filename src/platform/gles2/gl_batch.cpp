#include "platform/gles2/gl_batch.h"

#include <cstddef>

#include "platform/gles2/gles2_renderer.h"

namespace kel::gles2 {
namespace {
constexpr size_t kMaxVertices = 65536;

void applyBlend(Blend blend) {
    switch (blend) {
        case Blend::Normal:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case Blend::Additive:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
            break;
        case Blend::Opaque: glDisable(GL_BLEND); break;
    }
}
}  // namespace

void QuadBatch::create() {
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
}

void QuadBatch::destroy() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    forget();
}

void QuadBatch::add(GLuint texture, Blend blend, const Vertex* vertices, int vertexCount, const int* indices,
                    int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    if (!indices_.empty() &&
        (texture != texture_ || blend != blend_ || vertices_.size() + static_cast<size_t>(vertexCount) > kMaxVertices))
        flush();
    texture_ = texture;
    blend_ = blend;
    const auto base = static_cast<uint16_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (int i = 0; i < indexCount; ++i) indices_.push_back(static_cast<uint16_t>(base + indices[i]));
}

void QuadBatch::addQuad(GLuint texture, Blend blend, const Vertex corners[4]) {
    static const int kTwoTriangles[6] = {0, 1, 2, 0, 2, 3};
    add(texture, blend, corners, 4, kTwoTriangles, 6);
}

void QuadBatch::flush() {
    if (indices_.empty()) return;
    applyBlend(blend_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint16_t)),
                 indices_.data(), GL_STREAM_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(GlProgram::kPosition);
    glEnableVertexAttribArray(GlProgram::kTexCoord);
    glEnableVertexAttribArray(GlProgram::kColor);
    glVertexAttribPointer(GlProgram::kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(GlProgram::kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(GlProgram::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_SHORT, nullptr);
    if (stats_) ++stats_->drawCalls;
    vertices_.clear();
    indices_.clear();
}

}  // namespace kel::gles2
