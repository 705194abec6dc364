/*
 * Renders engine scenes into an in-memory SDL surface so that tests can read back the pixels. The
 * scene renderer draws through an SDL software renderer, and presenting finishes the frame on the
 * surface that the pixel readers use, so a draw call has to come before any read. The image and
 * scene helpers fill the engine's shared cache and director, which the drawing then picks up.
 */
#include "render_fixture.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/director.h"
#include "engine/events.h"
#include "engine/image.h"

namespace sdltest {

bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

SoftwareCanvas::SoftwareCanvas(int w, int h) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    sdl_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    if (!sdl_) ADD_FAILURE() << "no software renderer: " << SDL_GetError();
    renderer_ = std::make_unique<kel::sdl::SceneRenderer>(sdl_);
}

SoftwareCanvas::~SoftwareCanvas() {
    // Teardown runs in reverse order of construction: left to the member's own destructor, the
    // scene renderer would outlive the SDL renderer it was given.
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

void SoftwareCanvas::drawFrame() {
    renderer_->drawFrame();
    SDL_RenderPresent(sdl_);
}

void SoftwareCanvas::drawQuads(const std::vector<kel::DrawQuad>& quads) {
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    renderer_->drawQuads(quads);
    SDL_RenderPresent(sdl_);
}

Rgb SoftwareCanvas::at(int x, int y) const {
    x = std::clamp(x, 0, surface_->w - 1);
    y = std::clamp(y, 0, surface_->h - 1);
    // RGBA32 stores the bytes as R, G, B, A on any endianness; rows are pitch bytes apart, which
    // may be more than w * 4.
    const uint8_t* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2]};
}

Rgb SoftwareCanvas::atDesign(float x, float y) const {
    // On a 384 x 512 canvas, design point (192, 256) becomes pixel (96, 384).
    float px = x * surface_->w / 768.0f, py = (1024.0f - y) * surface_->h / 1024.0f;
    return at(static_cast<int>(px), static_cast<int>(py));
}

std::string SoftwareCanvas::snapshot() const {
    std::string out;
    // Copying row by row leaves out any padding at the row ends, so two snapshots differ only if
    // pixels do.
    for (int y = 0; y < surface_->h; ++y)
        out.append(static_cast<const char*>(surface_->pixels) + y * surface_->pitch, static_cast<size_t>(surface_->w) * 4);
    return out;
}

void addTestImage(const std::string& name, int w, int h, const std::function<Rgb(int, int)>& pixel,
                  const std::function<int(int, int)>& alpha) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgb c = pixel(x, y);
            uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = static_cast<uint8_t>(c.r); p[1] = static_cast<uint8_t>(c.g); p[2] = static_cast<uint8_t>(c.b);
            p[3] = static_cast<uint8_t>(alpha ? alpha(x, y) : 255);
        }
    std::vector<unsigned char> png(static_cast<size_t>(w) * h * 4 + 4096);
    SDL_RWops* rw = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
    ASSERT_EQ(IMG_SavePNG_RW(s, rw, 0), 0) << IMG_GetError();
    // The stream position after writing is the encoded length, so it is read before the stream
    // closes.
    png.resize(static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    ASSERT_NE(kel::ImageCache::instance().addFromMemory(name, png), nullptr);
}

void addQuadrantImage(const std::string& name, int w, int h) {
    addTestImage(name, w, h, [w, h](int x, int y) {
        bool right = x >= w / 2, bottom = y >= h / 2;
        return bottom ? (right ? kYellow : kBlue) : (right ? kGreen : kRed);
    });
}

kel::Scene* runOnly(std::unique_ptr<kel::Scene> scene) {
    auto& director = kel::Director::instance();
    director.reset();
    kel::EventDispatcher::instance().reset();
    // Taken before the move, which leaves `scene` null.
    kel::Scene* raw = scene.get();
    director.runWithScene(std::move(scene));
    return raw;
}

std::unique_ptr<kel::Scene> sceneWithLayer(kel::Layer** layer) {
    auto scene = kel::Scene::create();
    auto l = std::make_unique<kel::Layer>();
    l->setContentSize({768, 1024});
    *layer = scene->addChild(std::move(l));
    return scene;
}

}  // namespace sdltest
