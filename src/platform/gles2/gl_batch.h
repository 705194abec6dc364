#pragma once
// Collects triangles that share a texture and a blend mode into runs, and
// draws every run of a render target with one upload of the vertices and
// indices and one glDrawElements a run, setting the texture and the blend
// only when they change. 16-bit indices (all that ES 2 guarantees), so the
// runs are sent every 65536 vertices.
#include <GLES2/gl2.h>

#include <cstddef>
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
    void forget() {
        vbo_ = ibo_ = 0;
        forgetState();
    }
    bool ready() const { return vbo_ != 0; }

    void setStats(FrameStats* stats) { stats_ = stats; }
    // Forgets what it knows of the GL state (a new frame: whatever ran
    // between frames may have changed it).
    void forgetState();
    // Appends triangles; `indices` count from the first of `vertices`.
    void add(GLuint texture, Blend blend, const Vertex* vertices, int vertexCount, const int* indices, int indexCount);
    void addQuad(GLuint texture, Blend blend, const Vertex corners[4]);
    // Draws what is pending (before a target changes, and at the frame's end).
    void flush();

private:
    struct Run {
        GLuint texture = 0;
        Blend blend = Blend::Normal;
        size_t firstIndex = 0, indexCount = 0;
    };
    void applyBlend(Blend blend);

    GLuint vbo_ = 0, ibo_ = 0;
    std::vector<Vertex> vertices_;  // reused every frame
    std::vector<uint16_t> indices_;
    std::vector<Run> runs_;
    FrameStats* stats_ = nullptr;
    // What the context has now, as far as this batch knows.
    bool stateKnown_ = false;
    bool buffersBound_ = false;
    GLuint boundTexture_ = 0;
    Blend blend_ = Blend::Normal;
};

}  // namespace kel::gles2
