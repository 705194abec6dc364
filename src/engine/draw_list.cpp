/*
 * Walks a node tree depth first and turns it into quads appended to the caller's list, whose order
 * is the paint order. Each step multiplies the parent's transform by the node's own, so corners
 * come out in world space in a single pass. A node's concrete type picks the helper that builds
 * its quads, while plain nodes only pass their transform on. A second walk visits nodes without
 * building quads, and the backdrop is placed apart from the tree. The only state kept between
 * calls is a set of child buffers per thread.
 */
#include "engine/draw_list.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/layer.h"
#include "engine/node.h"
#include "engine/particles.h"
#include "engine/sprite.h"

namespace kel {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

void appendSprite(const Sprite& s, const Affine& world, std::vector<DrawQuad>& list) {
    const Image* img = s.image();
    // A zero side would also be a divisor in the texture coordinates below.
    if (!img || img->width == 0 || img->height == 0) return;
    DrawQuad q;
    q.image = img;
    Size cs = s.contentSize();
    q.corners[0] = world.apply({0, 0});
    q.corners[1] = world.apply({cs.width, 0});
    q.corners[2] = world.apply({cs.width, cs.height});
    q.corners[3] = world.apply({0, cs.height});
    // The rect is in image pixels with y down from the top row. In a 100 x 200 image, a rect with
    // x 10 to 60 and y 20 to 120 gives u 0.1 to 0.6 and v 0.1 (top) to 0.6 (bottom).
    const Rect& r = s.textureRect();
    float u0 = r.minX() / img->width, u1 = r.maxX() / img->width;
    float vTop = r.minY() / img->height, vBottom = r.maxY() / img->height;
    if (s.isFlippedY()) std::swap(vTop, vBottom);
    q.u[0] = u0; q.u[1] = u1; q.u[2] = u1; q.u[3] = u0;
    q.v[0] = vBottom; q.v[1] = vBottom; q.v[2] = vTop; q.v[3] = vTop;
    q.a = static_cast<uint8_t>(s.opacity());
    list.push_back(q);
}

void appendColor(const LayerColor& l, const Affine& world, std::vector<DrawQuad>& list) {
    // A fully transparent layer adds no quad, though walk() still draws its children.
    if (l.opacity() == 0) return;
    DrawQuad q;
    Size cs = l.contentSize();
    q.corners[0] = world.apply({0, 0});
    q.corners[1] = world.apply({cs.width, 0});
    q.corners[2] = world.apply({cs.width, cs.height});
    q.corners[3] = world.apply({0, cs.height});
    q.r = l.color().r; q.g = l.color().g; q.b = l.color().b;
    q.a = static_cast<uint8_t>(l.opacity());
    list.push_back(q);
}

// Clamping comes first because the narrowing cast would wrap: 1.2 would become 306 and then 50
// instead of 255. Halves round up, so 0.5 gives 128.
uint8_t channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

void appendParticles(const ParticleSystem& ps, const Affine& world, std::vector<DrawQuad>& list) {
    for (const Particle& p : ps.particles()) {
        float half = p.size / 2;
        float cs = 1, sn = 0;  // most effects do not spin their particles
        if (p.rotation != 0) {
            // Degrees, negated: a rotation of 90 gives cs near 0 and sn near -1. The corners are
            // offsets of half a side, so the particle spins about its own centre.
            float r = -p.rotation * kDegToRad;
            cs = std::cos(r), sn = std::sin(r);
        }
        Affine local{cs, sn, -sn, cs, p.pos.x, p.pos.y};
        Affine m = world * local;
        DrawQuad q;
        q.image = ps.texture();
        q.corners[0] = m.apply({-half, -half});
        q.corners[1] = m.apply({half, -half});
        q.corners[2] = m.apply({half, half});
        q.corners[3] = m.apply({-half, half});
        q.r = channel(p.color.r); q.g = channel(p.color.g); q.b = channel(p.color.b);
        // The particle's fade and the system's opacity multiply: 0.5 at opacity 128 gives alpha
        // 64.
        q.a = channel(p.color.a * static_cast<float>(ps.opacity()) / 255.0f);
        q.additive = ps.additiveBlend();
        list.push_back(q);
    }
}

// Children in draw order (as Node::sortedChildren) into one kept buffer per
// tree depth, so that drawing a steady scene allocates nothing. A deque keeps
// the shallower buffers in place while deeper ones are added.
std::vector<const Node*>& sortedChildrenAt(const Node* n, size_t depth) {
    thread_local std::deque<std::vector<const Node*>> buffers;
    if (buffers.size() <= depth) buffers.resize(depth + 1);
    std::vector<const Node*>& out = buffers[depth];
    out.clear();
    for (auto& c : n->children())
        if (!c->isRemoved()) out.push_back(c.get());
    // Arrival order is unique, so a plain (non-allocating) sort is stable enough.
    std::sort(out.begin(), out.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder() != b->localZOrder()) return a->localZOrder() < b->localZOrder();
        return a->arrivalOrder() < b->arrivalOrder();
    });
    return out;
}

void walk(const Node* n, const Affine& parentWorld, std::vector<DrawQuad>& list, size_t depth = 0) {
    // Returning here drops the whole subtree, so a visible child of a hidden node is not drawn.
    if (!n->isVisible() || n->isRemoved()) return;
    Affine world = parentWorld * n->nodeToParentTransform();
    const std::vector<const Node*>& kids = sortedChildrenAt(n, depth);
    size_t i = 0;
    // Each level needs its own depth, or a child's call would overwrite the list being iterated
    // here. The children are sorted by z, so i stops at the first non-negative one and the loop
    // after the node resumes there: for z -2, -1, 0, 3 it stops at 2.
    for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) walk(kids[i], world, list, depth + 1);
    if (auto* s = dynamic_cast<const Sprite*>(n)) appendSprite(*s, world, list);
    else if (auto* c = dynamic_cast<const LayerColor*>(n)) appendColor(*c, world, list);
    else if (auto* ps = dynamic_cast<const ParticleSystem*>(n)) appendParticles(*ps, world, list);
    for (; i < kids.size(); ++i) walk(kids[i], world, list, depth + 1);
}

// Unlike walk(), this also visits invisible nodes. Each level holds its own child list, so fn may
// itself start a draw walk without disturbing it.
void walkAll(const Node* n, const std::function<void(const Node*)>& fn) {
    if (n->isRemoved()) return;
    auto kids = n->sortedChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) walkAll(kids[i], fn);
    fn(n);
    for (; i < kids.size(); ++i) walkAll(kids[i], fn);
}
}  // namespace

void appendBackdrop(const Scene& scene, Rect frame, Rect visible, std::vector<DrawQuad>& list) {
    const Image* img = scene.backdropImage();
    if (!img || img->width <= 0 || img->height <= 0) return;
    const float cx = frame.minX() + frame.size.width / 2, cy = frame.minY() + frame.size.height / 2;
    // The half-extents the image must reach from the frame's centre.
    const float reachX = std::max(cx - visible.minX(), visible.maxX() - cx);
    const float reachY = std::max(cy - visible.minY(), visible.maxY() - cy);
    // One factor for both axes keeps the image's proportions, and the larger need wins. With a
    // 768-wide frame and image at x 0 and visible x from -100 to 768, reachX is 484 and the scale
    // at least 968 / 768, about 1.26.
    const float scale = std::max({1.0f, 2 * reachX / img->width, 2 * reachY / img->height});
    const float hw = img->width * scale / 2, hh = img->height * scale / 2;
    DrawQuad q;
    q.image = img;
    q.corners[0] = {cx - hw, cy - hh};
    q.corners[1] = {cx + hw, cy - hh};
    q.corners[2] = {cx + hw, cy + hh};
    q.corners[3] = {cx - hw, cy + hh};
    list.push_back(q);
}

void appendDrawList(const Node* root, std::vector<DrawQuad>& list) {
    if (!root) return;
    Affine parentWorld;
    // Starting below the top of a tree still needs the ancestors' transforms. Their visibility is
    // not consulted, only that of root and its descendants.
    if (root->parent()) parentWorld = root->parent()->nodeToWorldTransform();
    walk(root, parentWorld, list);
}

void forEachInDrawOrder(const Node* root, const std::function<void(const Node*)>& fn) {
    if (root) walkAll(root, fn);
}

// Floats are compared exactly, with no tolerance, so the smallest movement counts as a difference.
bool samePlacementAndTint(const DrawQuad& a, const DrawQuad& b) {
    for (int i = 0; i < 4; ++i)
        if (a.corners[i].x != b.corners[i].x || a.corners[i].y != b.corners[i].y || a.u[i] != b.u[i] ||
            a.v[i] != b.v[i])
            return false;
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a && a.additive == b.additive;
}

}  // namespace kel
