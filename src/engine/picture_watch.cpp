/*
 * Keeps two pictures: changed() captures the director's quads into now_ and compares them with
 * drawn_, and markDrawn() swaps the two. Call markDrawn() once, after the changed() whose picture
 * was drawn, or an older picture becomes the reference.
 */
#include "engine/picture_watch.h"

#include <utility>

#include "engine/layer.h"

namespace kel {
void PictureWatch::capture(Picture& into) const {
    const Director& director = Director::instance();
    const TransitionState& t = director.transition();
    into.quads.clear();
    into.images.clear();
    into.transition = director.inTransition() ? t.type : Transition::None;
    into.progress = director.inTransition() ? t.progress : 0;
    if (director.inTransition()) appendDrawList(t.outgoing, into.quads);
    // With 5 leaving quads and 8 incoming ones this is 5; outside a transition it is 0.
    into.incomingFrom = into.quads.size();
    appendDrawList(director.runningScene(), into.quads);
    for (const DrawQuad& q : into.quads) into.images.push_back(q.image ? q.image->serial : 0);
    into.valid = true;
}

bool PictureWatch::same(const Picture& a, const Picture& b) {
    if (!a.valid || !b.valid || a.transition != b.transition || a.progress != b.progress ||
        a.incomingFrom != b.incomingFrom || a.quads.size() != b.quads.size() || a.images != b.images)
        return false;
    for (size_t i = 0; i < a.quads.size(); ++i)
        if (!samePlacementAndTint(a.quads[i], b.quads[i])) return false;
    return true;
}

bool PictureWatch::changed() {
    capture(now_);
    return forced_ || !same(now_, drawn_);
}

void PictureWatch::markDrawn() {
    // Swapping rather than copying leaves the old vectors in now_, whose storage the next capture
    // refills.
    std::swap(drawn_, now_);
    forced_ = false;
}

}  // namespace kel
