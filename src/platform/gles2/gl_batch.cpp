/*
 * Queues triangles on the CPU and sends them to GL in one go. add() appends vertices and rebased
 * indices, extending the last run while texture and blend match, so painting order is kept.
 * flush() uploads both arrays, draws the runs in order and empties the queue. Bindings and blend
 * are remembered between flushes, so forgetState() must be called once other code may have changed
 * them.
 */
#include "platform/gles2/gl_batch.h"

#include <cstddef>

#include "platform/gles2/gles2_renderer.h"

namespace kel::gles2 {
namespace {
// Indices 0 to 65535 are what a uint16_t can address.
constexpr size_t kMaxVertices = 65536;

}  // namespace

void QuadBatch::create() {
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    forgetState();
}

void QuadBatch::destroy() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    forget();
}

void QuadBatch::forgetState() {
    // blend_ keeps its old value, which applyBlend() ignores while this is false.
    stateKnown_ = false;
    buffersBound_ = false;
}

void QuadBatch::applyBlend(Blend blend) {
    if (stateKnown_ && blend == blend_) return;
    const bool on = blend != Blend::Opaque;
    // Going from Normal to Additive leaves GL_BLEND enabled and changes only the function.
    if (!stateKnown_ || on != (blend_ != Blend::Opaque)) {
        if (on) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
    }
    // Colours arrive premultiplied, so the source factor is one: 0.5 at alpha 0.5 over 0.2 gives
    // 0.5 + 0.2 * 0.5 = 0.6.
    if (on && blend == Blend::Normal) glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (on && blend == Blend::Additive) glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    blend_ = blend;
    stateKnown_ = true;
}

void QuadBatch::add(GLuint texture, Blend blend, const Vertex* vertices, int vertexCount, const int* indices,
                    int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    // This comes before the run check because flush() empties runs_, and the new triangles then
    // need a fresh run starting at index 0. With 65532 vertices pending a quad still fits; with
    // 65534 it goes into the next upload.
    if (vertices_.size() + static_cast<size_t>(vertexCount) > kMaxVertices) flush();
    if (runs_.empty() || runs_.back().texture != texture || runs_.back().blend != blend)
        runs_.push_back({texture, blend, indices_.size(), 0});
    const auto base = static_cast<uint16_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (int i = 0; i < indexCount; ++i) indices_.push_back(static_cast<uint16_t>(base + indices[i]));
    runs_.back().indexCount += static_cast<size_t>(indexCount);
}

void QuadBatch::addQuad(GLuint texture, Blend blend, const Vertex corners[4]) {
    // Corners must go round the quad in order, as both triangles share the diagonal from 0 to 2.
    static const int kTwoTriangles[6] = {0, 1, 2, 0, 2, 3};
    add(texture, blend, corners, 4, kTwoTriangles, 6);
}

void QuadBatch::flush() {
    if (runs_.empty()) return;
    // The buffers and the vertex layout stay bound from one flush to the
    // next; only their contents are sent again.
    if (!buffersBound_) {
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint16_t)),
                 indices_.data(), GL_STREAM_DRAW);
    // Attribute pointers take the buffer bound at the time of the call, so they are set after vbo_
    // is bound.
    if (!buffersBound_) {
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
        buffersBound_ = true;
    }
    // Textures are made (and bound) while the runs are collected, so the
    // binding is set again at each flush.
    glActiveTexture(GL_TEXTURE0);
    boundTexture_ = 0;
    // Texture 0 is a possible run value, so a separate flag forces the first bind.
    bool textureKnown = false;
    for (const Run& run : runs_) {
        applyBlend(run.blend);
        if (!textureKnown || run.texture != boundTexture_) {
            glBindTexture(GL_TEXTURE_2D, run.texture);
            boundTexture_ = run.texture;
            textureKnown = true;
        }
        // With an element buffer bound, the last argument is a byte offset: index 6 starts at byte
        // 12.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(run.firstIndex * sizeof(uint16_t)));
        if (stats_) ++stats_->drawCalls;
    }
    // Clearing keeps the vectors' capacity for the next batch.
    vertices_.clear();
    indices_.clear();
    runs_.clear();
}

}  // namespace kel::gles2
