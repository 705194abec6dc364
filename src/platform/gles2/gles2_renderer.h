#pragma once
// Draws the engine's scenes with OpenGL ES 2 (WebGL 1 in the browser, the
// same calls on Android): the running scene, or both scenes of a transition,
// looking as the desktop renderer draws them. Core ES 2 calls only, no
// extensions, so it runs on every phone and browser that has ES 2.
//
// Everything GL is made lazily on the thread whose context is current while
// drawing, so after a lost context (contextLost()) the next frame rebuilds
// what it needs, textures included.
#include <memory>

namespace kel {
struct Image;
}

namespace kel::gles2 {

struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;  // drawable pixels, GL origin bottom-left
};

// What the last frame cost: for tests and benchmarks.
struct FrameStats {
    int quads = 0;      // quads drawn (fully transparent ones are skipped)
    int drawCalls = 0;  // glDrawElements calls
};

class Gles2Renderer {
public:
    Gles2Renderer();   // a GLES2 context must be current
    ~Gles2Renderer();  // deletes its GL objects (context still current)
    Gles2Renderer(const Gles2Renderer&) = delete;
    Gles2Renderer& operator=(const Gles2Renderer&) = delete;

    // Clears the drawable to black and draws what the director shows now over
    // the whole drawable: the design frame stretched over `view`, the design
    // space beyond the frame around it, the running screen's backdrop behind
    // everything. Does not swap.
    void drawFrame(int drawableWidth, int drawableHeight, Viewport view);
    // The context is gone with every object in it: forget them without
    // deleting them. The next drawFrame (in a new current context) remakes them.
    void contextLost();
    // Makes the image's texture now (a host does it while a start screen
    // waits), so the first frame that draws the image does not pay for it.
    void prepareTexture(const Image& image);

    const FrameStats& stats() const;
    // GL textures alive for engine images (tests: reuse and freeing).
    int liveImageTextures() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kel::gles2
