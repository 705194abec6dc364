#pragma once
#include <memory>
#include <string>

#include "engine/image.h"
#include "engine/node.h"

namespace kel {

struct Color3 {
    uint8_t r = 0, g = 0, b = 0;
};

// A full-window node that screens and panels derive from. It places its
// bottom-left corner at its position and scales about its centre.
class Layer : public Node {
public:
    Layer();
    // The layer's own initialisation; a screen returns false if it cannot
    // be set up, and its factory then hands out nothing.
    virtual bool init() { return true; }
    // Key-released delivery (back key = kKeyBack) once key events are on.
    void setKeyEventsEnabled(bool enabled);
    bool keyEventsEnabled() const { return keyEventsEnabled_; }
    virtual void onKeyReleased(int /*keyCode*/) {}

    // Art for the space around the design frame, which a taller or wider
    // surface shows: drawn behind everything, unscaled (one image pixel a
    // design point) and centred on the frame, and never a node, so the tree
    // is the same on every surface. Loaded only when first drawn.
    void setBackdrop(std::string fileName) { backdropFile_ = std::move(fileName); }
    const std::string& backdrop() const { return backdropFile_; }
    const Image* backdropImage() const;

private:
    bool keyEventsEnabled_ = false;
    std::string backdropFile_;
    mutable std::shared_ptr<const Image> backdropImage_;
};

// A layer filled with one colour; opacity is the fill's alpha.
class LayerColor : public Layer {
public:
    static std::unique_ptr<LayerColor> create(Color3 color, int alpha, Size size);
    Color3 color() const { return color_; }

private:
    Color3 color_;
};

// The root of a screen: holds the screen's layer.
class Scene : public Node {
public:
    Scene();
    static std::unique_ptr<Scene> create() { return std::make_unique<Scene>(); }
    // The class name of the screen layer it holds (its first child).
    std::string layerName() const;
    // The backdrop of that layer; null if it has none.
    const Image* backdropImage() const;
};

// Builds a layer the way every screen does: construct, initialise, and hand
// out nothing if initialisation fails.
template <class T>
std::unique_ptr<T> createLayer() {
    auto layer = std::make_unique<T>();
    if (!layer->init()) return nullptr;
    return layer;
}

// Wraps a new layer of class T in a new scene.
template <class T>
std::unique_ptr<Scene> createSceneWith() {
    auto scene = Scene::create();
    scene->addChild(T::create(), 0);
    return scene;
}

}  // namespace kel
