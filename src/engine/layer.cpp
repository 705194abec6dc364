/*
 * Gives full-window layers and scenes their default geometry, switches a layer's key listener on
 * and off, and finds the backdrop to draw around the frame. A scene answers from its first child
 * not marked removed, so a screen waiting to be swept is passed over.
 */
#include "engine/layer.h"

#include "engine/director.h"
#include "engine/events.h"

namespace kel {

Layer::Layer() {
    setIgnoreAnchorForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::instance().winSize());
}

void Layer::setKeyEventsEnabled(bool enabled) {
    // A repeated enable would otherwise register this layer's key listener again.
    if (enabled == keyEventsEnabled_) return;
    keyEventsEnabled_ = enabled;
    if (enabled) {
        markHasListeners();
        EventDispatcher::instance().addKeyListener(this, [this](int code) { onKeyReleased(code); });
    } else {
        EventDispatcher::instance().removeKeyListeners(this);
    }
}

const Image* Layer::backdropImage() const {
    if (backdropFile_.empty()) return nullptr;
    // The shared reference is kept, so releaseUnused() leaves the image cached while the layer
    // holds it.
    if (!backdropImage_) backdropImage_ = ImageCache::instance().acquire(backdropFile_);
    return backdropImage_.get();
}

std::unique_ptr<LayerColor> LayerColor::create(Color3 color, int alpha, Size size) {
    auto l = std::make_unique<LayerColor>();
    l->color_ = color;
    l->setOpacity(alpha);
    l->setContentSize(size);
    return l;
}

Scene::Scene() {
    setIgnoreAnchorForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::instance().winSize());
}

std::string Scene::layerName() const {
    for (auto& c : children())
        if (!c->isRemoved()) return c->name();
    return {};
}

const Image* Scene::backdropImage() const {
    for (auto& c : children()) {
        if (c->isRemoved()) continue;
        auto* layer = dynamic_cast<const Layer*>(c.get());
        // The first live child decides, even if it is no Layer.
        return layer ? layer->backdropImage() : nullptr;
    }
    return nullptr;
}

}  // namespace kel
