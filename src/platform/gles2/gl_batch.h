#pragma once
// Collects triangles that share a texture and a blend mode and draws each
// run with one glDrawElements. 16-bit indices (all that ES 2 guarantees), so
// a run is cut every 65536 vertices.
#include <GLES2/gl2.h>

#include <cstdint>
#include <vector>

#include "platform/gles2/gl_program.h"

namespace kel::gles2 {

struct FrameStats;

enum class Blend {
    Normal,    // the engine's alpha blending (premultiplied colours)
    Additive,  // glowing particles: colour adds up, the target's alpha stays
    Opaque,    // copies of whole scenes during transitions
};

class QuadBatch {
public:
    void create();
    void destroy();  // context current
    void forget() { vbo_ = ibo_ = 0; }
    bool ready() const { return vbo_ != 0; }

    void setStats(FrameStats* stats) { stats_ = stats; }
    // Appends triangles; `indices` count from the first of `vertices`.
    void add(GLuint texture, Blend blend, const Vertex* vertices, int vertexCount, const int* indices, int indexCount);
    void addQuad(GLuint texture, Blend blend, const Vertex corners[4]);
    // Draws what is pending (before a target changes, and at the frame's end).
    void flush();

private:
    GLuint vbo_ = 0, ibo_ = 0;
    GLuint texture_ = 0;
    Blend blend_ = Blend::Normal;
    std::vector<Vertex> vertices_;  // reused every frame
    std::vector<uint16_t> indices_;
    FrameStats* stats_ = nullptr;
};

}  // namespace kel::gles2
