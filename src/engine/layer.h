#pragma once
#include <memory>
#include <string>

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

private:
    bool keyEventsEnabled_ = false;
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
