#pragma once
// Drawing tests run on SDL's software renderer over a plain RGBA surface,
// exactly as the runner's screenshots do: no display needed.
#include <SDL.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "engine/layer.h"
#include "platform/sdl_render/scene_renderer.h"

namespace sdltest {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, Rgb c) {
    return o << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}
// Every channel within `tolerance`.
bool near(Rgb a, Rgb b, int tolerance = 6);

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0}, kBlack{0, 0, 0},
    kWhite{255, 255, 255};

class SoftwareCanvas {
public:
    explicit SoftwareCanvas(int w = 768, int h = 1024);
    ~SoftwareCanvas();
    kel::sdl::SceneRenderer& renderer() { return *renderer_; }
    SDL_Renderer* sdl() const { return sdl_; }
    // What the window would show now, then presented onto the surface.
    void drawFrame();
    // Clears to black, draws the quads, presents.
    void drawQuads(const std::vector<kel::DrawQuad>& quads);
    Rgb at(int x, int y) const;
    // The pixel under a design point (768 x 1024, y up).
    Rgb atDesign(float x, float y) const;
    // Every pixel, for comparing whole frames.
    std::string snapshot() const;
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<kel::sdl::SceneRenderer> renderer_;
};

// Puts a w x h image made by `pixel` into the engine's image cache under
// `name` (as a decoded PNG), so Sprite::create(name) shows it.
// `alpha` (0 .. 255 a pixel) makes parts of it see-through; without it, it is opaque.
void addTestImage(const std::string& name, int w, int h, const std::function<Rgb(int x, int y)>& pixel,
                  const std::function<int(int x, int y)>& alpha = {});
// An image in four colours: red top-left, green top-right, blue bottom-left,
// yellow bottom-right, so that every turn and flip shows.
void addQuadrantImage(const std::string& name, int w, int h);

// Makes `scene` the director's running scene, dropping whatever ran before.
kel::Scene* runOnly(std::unique_ptr<kel::Scene> scene);
// A scene holding one layer of the whole design size, for tests to fill.
std::unique_ptr<kel::Scene> sceneWithLayer(kel::Layer** layer);

}  // namespace sdltest
