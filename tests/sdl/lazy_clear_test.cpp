// A frame is drawn over a black output. When its first quad copies an opaque
// picture over all of the output the clear is skipped; a frame must then be
// the same, pixel for pixel, whatever the surface held before.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/director.h"
#include "engine/sprite.h"
#include "render_fixture.h"

using namespace sdltest;

namespace {

struct BackdropCase {
    const char* what;
    float x0, y0, x1, y1;  // the backdrop's corners on a 384 x 512 output, in pixels
    uint8_t opacity;
};

// The frame a scene with the backdrop draws on a surface that held `before`.
std::string frameOver(const BackdropCase& c, uint32_t before) {
    addTestImage("lazy_clear_backdrop.png", 16, 16, [](int x, int y) { return Rgb{x * 15, y * 15, 90}; });
    auto scene = kel::Scene::create();
    kel::Sprite* s = scene->addChild(kel::Sprite::create("lazy_clear_backdrop.png"));
    // Design space is 768 x 1024 on a 384 x 512 output: two points a pixel, y up.
    s->setAnchorPoint({0, 0});
    s->setPosition(c.x0 * 2, 1024 - c.y1 * 2);
    s->setScale((c.x1 - c.x0) * 2 / 16, (c.y1 - c.y0) * 2 / 16);
    s->setOpacity(c.opacity);
    runOnly(std::move(scene));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 384, 512, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(surface, nullptr, before);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    std::string pixels;
    {
        kel::sdl::SceneRenderer renderer(sdl, surface);
        renderer.drawFrame();
        SDL_RenderPresent(sdl);
        for (int y = 0; y < 512; ++y)
            pixels.append(static_cast<const char*>(surface->pixels) + y * surface->pitch, 384 * 4);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    return pixels;
}

class LazyClear : public ::testing::TestWithParam<BackdropCase> {};

TEST_P(LazyClear, LeavesNothingOfWhatTheSurfaceHeld) {
    const BackdropCase& c = GetParam();
    const std::string overBlack = frameOver(c, 0xff000000u), overNoise = frameOver(c, 0xff3fd07bu);
    ASSERT_EQ(overBlack.size(), overNoise.size());
    size_t differing = 0;
    for (size_t i = 0; i < overBlack.size(); ++i) differing += overBlack[i] != overNoise[i];
    EXPECT_EQ(differing, 0u) << c.what << ": bytes left from before the frame";
}

INSTANTIATE_TEST_SUITE_P(
    Backdrops, LazyClear,
    ::testing::Values(BackdropCase{"exactly the output", 0, 0, 384, 512, 255},
                      BackdropCase{"beyond the output", -20.4f, -31.7f, 401.3f, 540.9f, 255},
                      BackdropCase{"a pixel short on the right", 0, 0, 383, 512, 255},
                      BackdropCase{"half a pixel short at the bottom", 0, 0, 384, 511.5f, 255},
                      BackdropCase{"half a pixel in from the left", 0.5f, 0, 384, 512, 255},
                      BackdropCase{"translucent", 0, 0, 384, 512, 200},
                      BackdropCase{"invisible", -10, -10, 400, 530, 0}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

}  // namespace
