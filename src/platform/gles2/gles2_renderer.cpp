#include "platform/gles2/gles2_renderer.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <vector>

#include "engine/director.h"
#include "engine/draw_list.h"
#include "platform/gles2/gl_batch.h"
#include "platform/gles2/gl_program.h"
#include "platform/gles2/gl_scene_target.h"
#include "platform/gles2/gl_textures.h"
#include "platform/render/frame_mapping.h"
#include "platform/render/quad_bounds.h"
#include "platform/render/transition_geometry.h"

namespace kel::gles2 {

struct Gles2Renderer::Impl {
    GlProgram program;
    QuadBatch batch;
    ImageTextures textures;
    SceneTarget oldScene;
    bool broken = false;  // the program would not build: said once, frames stay black
    FrameStats stats;

    GLint screenFramebuffer = 0;  // the drawable's framebuffer (not always 0)
    int outW = 0, outH = 0;  // the drawable
    render::FrameMapping mapping;

    // Reused every frame: steady scenes draw without allocating.
    std::vector<DrawQuad> quads;
    std::vector<Vec2> fan;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    render::PageCurlMesh curl;
    std::vector<render::CurlVertex> curlVertices;

    bool ensureGl();
    void destroyGl();
    void forgetGl();
    void resetState();
    void bindScreen();
    void drawTree(const Node* root, Vec2 offset = {});
    void drawQuads(const std::vector<DrawQuad>& list, Vec2 offset);
    void fillBlack(float alpha);
    bool copyToOldScene(const Node* root);
    void drawTransition(const TransitionState& t, bool haveCopy);
    void drawRadial(const TransitionState& t, bool haveCopy);
    void drawPageTurn(const TransitionState& t, bool haveCopy);
};

bool Gles2Renderer::Impl::ensureGl() {
    if (program.ready()) return true;
    if (broken) return false;
    if (!program.create()) {
        broken = true;
        return false;
    }
    batch.create();
    return true;
}

void Gles2Renderer::Impl::destroyGl() {
    oldScene.destroy();
    batch.destroy();
    program.destroy();
}

void Gles2Renderer::Impl::forgetGl() {
    oldScene.forget();
    batch.forget();
    program.forget();
    textures.contextLost();
    broken = false;  // a new context may build it
}

// The host (a browser page, an Android view) may touch GL state between
// frames; set everything the drawing relies on.
void Gles2Renderer::Impl::resetState() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DITHER);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBlendEquation(GL_FUNC_ADD);
    glClearColor(0, 0, 0, 1);
}

void Gles2Renderer::Impl::bindScreen() {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screenFramebuffer));
    glViewport(0, 0, outW, outH);
    program.use(outW, outH);
}

void Gles2Renderer::Impl::drawQuads(const std::vector<DrawQuad>& list, Vec2 offset) {
    const float w = static_cast<float>(outW), h = static_cast<float>(outH);
    for (const DrawQuad& q : list) {
        if (q.a == 0) continue;  // leaves no trace
        Vertex corners[4];
        Vec2 pixels[4];
        for (int k = 0; k < 4; ++k) {
            pixels[k] = mapping.toPixels(q.corners[k] + offset);
            corners[k] = {pixels[k].x, pixels[k].y, q.u[k], q.v[k], q.r, q.g, q.b, q.a};
        }
        if (render::quadOutside(pixels, w, h)) continue;
        GLuint tex = q.image ? textures.textureFor(*q.image) : 0;
        if (!tex) {
            // A solid quad (or an image that cannot be a texture: drawn as
            // its tint, like the desktop does).
            tex = textures.white();
        }
        batch.addQuad(tex, q.additive ? Blend::Additive : Blend::Normal, corners);
        ++stats.quads;
    }
}

void Gles2Renderer::Impl::drawTree(const Node* root, Vec2 offset) {
    if (!root) return;
    quads.clear();
    if (auto* scene = dynamic_cast<const Scene*>(root); scene && mapping.showsBeyondFrame())
        appendBackdrop(*scene, {{0, 0}, {mapping.designW, mapping.designH}}, mapping.visibleDesign(), quads);
    appendDrawList(root, quads);
    drawQuads(quads, offset);
}

void Gles2Renderer::Impl::fillBlack(float alpha) {
    auto a = static_cast<unsigned char>(std::lround(alpha * 255));
    if (a == 0) return;
    const float w = static_cast<float>(outW), h = static_cast<float>(outH);
    const Vertex corners[4] = {{0, h, 0, 0, 0, 0, 0, a}, {w, h, 0, 0, 0, 0, 0, a}, {w, 0, 0, 0, 0, 0, 0, a},
                               {0, 0, 0, 0, 0, 0, 0, a}};
    batch.addQuad(textures.white(), Blend::Normal, corners);
}

// Draws `root` into the off-screen copy; the screen is bound again after.
bool Gles2Renderer::Impl::copyToOldScene(const Node* root) {
    if (!oldScene.bind(outW, outH)) return false;
    glViewport(0, 0, outW, outH);
    glClear(GL_COLOR_BUFFER_BIT);
    program.use(outW, outH);
    drawTree(root);
    batch.flush();
    return true;
}

void Gles2Renderer::Impl::drawRadial(const TransitionState& t, bool haveCopy) {
    const float w = static_cast<float>(outW), h = static_cast<float>(outH);
    render::radialRemainder(t.progress, w, h, fan);
    if (fan.empty() || !haveCopy) {  // the sweep is whole, or no copy: cut over half way
        drawTree(t.progress < 0.5f ? t.outgoing : t.incoming);
        return;
    }
    drawTree(t.incoming);
    // The old scene stays on the part of the dial the sweep has not reached.
    // The copy's rows run bottom up, so v is flipped.
    vertices.clear();
    indices.clear();
    for (Vec2 p : fan) vertices.push_back({p.x, p.y, p.x / w, 1 - p.y / h});
    for (int i = 1; i + 1 < static_cast<int>(fan.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
    batch.add(oldScene.texture(), Blend::Opaque, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
              static_cast<int>(indices.size()));
}

void Gles2Renderer::Impl::drawPageTurn(const TransitionState& t, bool haveCopy) {
    if (!haveCopy) {
        drawTree(t.progress < 0.5f ? t.outgoing : t.incoming);
        return;
    }
    drawTree(t.incoming);
    curl.build(outW, outH);
    curl.update(t.progress, curlVertices);
    vertices.clear();
    for (const render::CurlVertex& c : curlVertices)
        vertices.push_back({c.pos.x, c.pos.y, c.u, 1 - c.v, c.shade, c.shade, c.shade, 255});
    const std::vector<int>& idx = curl.indices();
    batch.add(oldScene.texture(), Blend::Opaque, vertices.data(), static_cast<int>(vertices.size()), idx.data(),
              static_cast<int>(idx.size()));
}

void Gles2Renderer::Impl::drawTransition(const TransitionState& t, bool haveCopy) {
    switch (t.type) {
        case Transition::Fade: {
            render::FadeLook look = render::fadeLook(t.progress);
            drawTree(look.showIncoming ? t.incoming : t.outgoing);
            fillBlack(look.blackAlpha);
            break;
        }
        case Transition::RadialCW: drawRadial(t, haveCopy); break;
        case Transition::PageTurn: drawPageTurn(t, haveCopy); break;
        case Transition::MoveInR:
            drawTree(t.outgoing);
            // The new screen comes in from beyond the surface's right edge, surround and all.
            drawTree(t.incoming, {render::moveInShift(t.progress) * mapping.visibleDesign().size.width, 0});
            break;
        case Transition::None: drawTree(t.incoming); break;
    }
}

Gles2Renderer::Gles2Renderer() : impl_(std::make_unique<Impl>()) { impl_->ensureGl(); }

Gles2Renderer::~Gles2Renderer() {
    if (impl_->program.ready()) impl_->destroyGl();
}

void Gles2Renderer::contextLost() { impl_->forgetGl(); }

void Gles2Renderer::prepareTexture(const Image& image) { impl_->textures.textureFor(image); }

const FrameStats& Gles2Renderer::stats() const { return impl_->stats; }

int Gles2Renderer::liveImageTextures() const { return impl_->textures.live(); }

void Gles2Renderer::drawFrame(int drawableWidth, int drawableHeight, Viewport view) {
    Impl& r = *impl_;
    r.stats = {};
    r.batch.setStats(&r.stats);
    r.batch.forgetState();
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &r.screenFramebuffer);
    r.resetState();
    glViewport(0, 0, drawableWidth, drawableHeight);
    glClear(GL_COLOR_BUFFER_BIT);
    if (view.width <= 0 || view.height <= 0 || !r.ensureGl()) return;
    Director& director = Director::instance();
    r.outW = drawableWidth;
    r.outH = drawableHeight;
    // The view counts rows from the bottom, as GL does; the mapping from the top.
    r.mapping = render::FrameMapping::at(
        static_cast<float>(view.x), static_cast<float>(drawableHeight - view.y - view.height),
        static_cast<float>(view.width), static_cast<float>(view.height), static_cast<float>(drawableWidth),
        static_cast<float>(drawableHeight), director.winSize());

    const TransitionState* t = director.inTransition() ? &director.transition() : nullptr;
    // The wipe and the page turn show the old scene from a copy, made first
    // so that the screen's target is bound only once.
    bool wantsCopy = t && (t->type == Transition::PageTurn || (t->type == Transition::RadialCW && t->progress < 1));
    bool haveCopy = wantsCopy && r.copyToOldScene(t->outgoing);
    r.bindScreen();
    if (t) r.drawTransition(*t, haveCopy);
    else r.drawTree(director.runningScene());
    r.batch.flush();
}

}  // namespace kel::gles2
