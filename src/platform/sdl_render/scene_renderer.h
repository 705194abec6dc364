#pragma once
// Draws the engine's scenes with SDL_RenderGeometry: the running scene, or
// both scenes of a transition as users know it. Works on any SDL renderer,
// including the software renderer on a plain RGBA surface with no display
// (the runner's screenshots).
//
// The renderer is owned by its caller and must outlive this object; the
// textures made for engine images are destroyed with this object.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/director.h"
#include "engine/draw_list.h"
#include "platform/render/frame_mapping.h"
#include "platform/render/transition_geometry.h"
#include "platform/sdl_render/scene_snapshot.h"

namespace kel {
class Node;
struct Image;
}  // namespace kel

namespace kel::sdl {

struct TextureSlot;

// What the last frame cost: for tests and benchmarks.
struct FrameStats {
    int quads = 0;      // quads handed to SDL (fully transparent ones are skipped)
    int drawCalls = 0;  // SDL_RenderGeometry calls
    int scaledCopies = 0;      // quads drawn from a pre-scaled copy (software renderer)
    int directQuads = 0;       // turned or tinted quads drawn by our own blit (software renderer)
    int directCopies = 0;      // opaque pictures copied by our own row copy (software renderer)
    int spanQuads = 0;         // untinted pictures with alpha drawn by our own runs (software renderer)
    double blendedPixels = 0;  // output pixels the scene's quads cover, overlaps counted each time
    int texturesMade = 0;      // engine images given a texture this frame
};

// One SDL_RenderGeometry call as the renderer made it (benchmarks replay them).
struct RecordedCall {
    SDL_Texture* texture = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

class SceneRenderer {
public:
    // `surface`: the surface a software renderer was made on, which turned
    // and tinted quads are then blitted into directly (a software renderer
    // of a window finds its window's surface by itself).
    explicit SceneRenderer(SDL_Renderer* renderer, SDL_Surface* surface = nullptr);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Where the design frame goes on the output, in whole pixels (top-left
    // origin); the output around it shows the design space beyond the frame
    // and the running screen's backdrop. Until set, or with no area, the
    // frame is stretched over the whole output.
    void placeFrame(int x, int y, int w, int h);
    // Clears the output and draws what the director shows now. Does not present.
    void drawFrame();
    // Draws the frame just drawn again, whole, as a frame of its own would
    // have drawn it at that moment (no scaled copy made or dropped meanwhile).
    void redrawFrame();
    // Draws one tree over the current target, shifted by `offset` design points.
    void drawTree(const Node* root, Vec2 offset = {});
    // Draws prepared quads (design space, y up) over the current target.
    void drawQuads(const std::vector<DrawQuad>& quads, Vec2 offset = {});

    // While on, a frame that differs from the last one in a few quads
    // (software renderer on a surface our own code writes, no transition)
    // redraws only the rectangles they cover, then and now: every quad is
    // drawn again clipped to them, over the frame's black, so each pixel
    // comes out as a whole redraw draws it (stats() then count every pass's
    // quads). Off by default.
    void trackDamage(bool on);
    // The next frame is drawn whole (what is on the surface is gone).
    void redrawWhole() { last_.valid = false; }
    // What the last drawFrame() changed on the output: null for all of it,
    // else the rectangles (none when nothing changed).
    const std::vector<SDL_Rect>* damage() const { return damageWhole_ ? nullptr : &damage_; }

    const FrameStats& stats() const { return stats_; }
    // While set, every scene draw call is also copied into `out` (null: off).
    void recordCalls(std::vector<RecordedCall>* out) { recording_ = out; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    // The texture of an engine image on this renderer, made on first use.
    SDL_Texture* textureFor(const Image& image);
    // Whether the image has no transparent or translucent pixel (known once
    // its texture is made): drawn untinted, it is copied without blending.
    static bool opaque(const Image& image);

private:
    struct Batch {
        SDL_Texture* texture = nullptr;
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        int firstVertex = 0;
        int firstIndex = 0;
    };
    void updateOutputSize();
    void drawThisFrame();
    // The quads of one tree as drawTree draws them: into quads_.
    void listTree(const Node* root);
    // Redraws only what changed since the last frame if it can; false when
    // the frame must be drawn whole.
    bool drawDamaged(const Node* root);
    void rememberFrame();
    // The output pixels the quad can change, drawn from `source`: its box,
    // narrowed (if `narrow`) to its picture's visible texels; empty if it
    // draws nothing.
    SDL_Rect damageBox(const DrawQuad& q, SDL_Texture* source, bool narrow) const;
    // Every quad's damageBox; `uncut`, if given, gets the whole boxes of the
    // quads a clip must not cut (drawn by SDL's stretch).
    void damageBoxes(const std::vector<DrawQuad>& quads, const std::vector<SDL_Texture*>& sources,
                     std::vector<SDL_Rect>& out, std::vector<SDL_Rect>* uncut);
    // The quad's corners on the output; false if it leaves no trace there.
    bool placeQuad(const DrawQuad& q, Vec2 offset, SDL_Vertex corners[4]) const;
    // The texture the quad is drawn from (made on first use; a scaled copy
    // where one stands in), null for a solid one; `corners` then address it.
    SDL_Texture* sourceOf(const DrawQuad& q, SDL_Vertex corners[4], int& texW, int& texH, bool& textured);
    void sourcesOf(const std::vector<DrawQuad>& quads, std::vector<SDL_Texture*>& out);
    // The software renderer's pre-scaled copy for the quad, if it has one
    // (then the quad's image coordinates and size are the copy's).
    SDL_Texture* scaledCopyFor(const Image& image, SDL_Texture* tex, SDL_Vertex corners[4], int& texW, int& texH);
    void dropIdleScaledCopies();
    // The surface our own blits may write now, or null (GL, a render target set).
    SDL_Surface* directTarget() const;
    // Whether the quad is one SDL's software renderer has no fast path for
    // (turned or tinted) and our own blit can draw from `tex` (null: solid).
    static bool wantsDirect(const DrawQuad& q, SDL_Texture* tex, const SDL_Vertex corners[4]);
    // Draws it so, after whatever SDL still has queued; false if it could not.
    bool blitDirect(SDL_Surface* target, const DrawQuad& q, SDL_Texture* tex, const SDL_Vertex corners[4]);
    // Copies an opaque, untinted picture at its own size with our own row
    // copy (after flushing `open`, the batch under it); false if it is not one.
    bool copyDirect(SDL_Surface* target, SDL_Texture* tex, const SDL_Vertex corners[4], const Batch* open);
    // Draws an untinted picture with alpha upright at its own size by its
    // texel runs: skips, copies and blends only where each is needed (after
    // flushing `open`); false if it is not one.
    bool spanDirect(SDL_Surface* target, const Image& image, SDL_Texture* tex, const SDL_Vertex corners[4],
                    const Batch* open);
    void flushBatch(const Batch& b);
    SDL_Texture* sceneTexture(int slot);
    SDL_Texture* whiteTexture();
    void renderTreeToTexture(const Node* root, int slot);
    // On a target our own code writes: draws the leaving scene, keeps a copy
    // of it in `leaving_`, then draws the arriving scene over a cleared
    // output. Returns the target to draw the copy back into, or null (no
    // direct target, or no memory for the copy) when the caller must cut over.
    SDL_Surface* drawLeavingThenArriving(const TransitionState& t);
    void drawTransition();
    void drawFade(const TransitionState& t);
    void drawRadial(const TransitionState& t);
    void drawPageTurn(const TransitionState& t);
    void drawMoveIn(const TransitionState& t);
    void fillBlack(uint8_t alpha);
    // The output is cleared to black lazily: a first quad that copies an
    // opaque picture over all of it makes the clear needless (a screen's
    // backdrop). clearLater() owes the clear; clearNow() pays what is owed.
    void clearLater() { clearOwed_ = true; }
    void clearNow();

    SDL_Renderer* renderer_;
    SDL_Surface* surface_ = nullptr;
    uint64_t serial_;
    bool software_ = false;                          // SDL's software renderer
    Uint32 textureFormat_ = SDL_PIXELFORMAT_RGBA32;  // of the textures made for engine images
    uint64_t frame_ = 0;                             // frames drawn, for the scaled copies' upkeep
    int outW_ = 0, outH_ = 0;
    int frameX_ = 0, frameY_ = 0, frameW_ = 0, frameH_ = 0;  // placeFrame; 0 x 0: the whole output
    render::FrameMapping mapping_;
    FrameStats stats_;
    std::vector<RecordedCall>* recording_ = nullptr;

    // Reused every frame: steady scenes draw without allocating.
    std::vector<DrawQuad> quads_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;  // per batch, counted from the batch's first vertex
    std::vector<Vec2> fan_;
    render::PageCurlMesh curl_;
    std::vector<render::CurlVertex> curlVertices_;

    // The leaving scene for the wipe and the page turn, on software targets.
    SceneSnapshot leaving_;
    bool leavingCopyFailed_ = false;  // logged once until a copy succeeds again
    bool clearOwed_ = false;
    const SDL_Rect* clearing_ = nullptr;  // the damage rectangle a clear covers, null for all the output
    // Off-screen copies of the two scenes for the wipe and the page turn (other renderers).
    SDL_Texture* sceneTextures_[2] = {nullptr, nullptr};
    int sceneTexW_ = 0, sceneTexH_ = 0;
    SDL_Texture* white_ = nullptr;  // stands in for the image of solid quads

    // The last frame as drawn, for damage tracking.
    struct LastFrame {
        bool valid = false;
        SDL_Surface* surface = nullptr;
        int outW = 0, outH = 0;
        int frameX = 0, frameY = 0, frameW = 0, frameH = 0;
        std::vector<DrawQuad> quads;
        std::vector<uint64_t> images;  // serial of each quad's image, 0 for a solid one
        std::vector<SDL_Texture*> sources;  // the texture each was drawn from (an image's or a scaled copy)
        std::vector<SDL_Rect> boxes;        // the pixels each could change (damageBox)
    };
    bool trackDamage_ = false;
    LastFrame last_;
    std::vector<uint64_t> images_;  // this frame's, beside quads_
    std::vector<SDL_Texture*> sources_;
    std::vector<SDL_Rect> boxes_;
    std::vector<SDL_Rect> uncut_;  // boxes of this frame's quads a damage rectangle must take whole
    std::vector<SDL_Rect> damage_;
    std::vector<int64_t> mergeScratch_;
    bool damageWhole_ = true;

    // Textures this renderer made, so they can be destroyed before it goes.
    std::vector<std::weak_ptr<TextureSlot>> made_;
    size_t pruneAt_ = 64;
};

}  // namespace kel::sdl
