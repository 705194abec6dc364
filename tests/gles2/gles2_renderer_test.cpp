// The OpenGL ES 2 renderer's own contract, on Mesa through an off-screen EGL
// context: where it draws in a letterboxed drawable, how it blends, and the
// life of its GL objects (textures reused, freed with their image, and a lost
// context survived without touching the next context's objects).
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/director.h"
#include "engine/events.h"
#include "engine/image.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "gles2/egl_offscreen.h"
#include "platform/gles2/gles2_renderer.h"

namespace {
using kel::gles2::Gles2Renderer;
using kel::gles2::OffscreenContext;
using kel::gles2::Viewport;

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};
std::ostream& operator<<(std::ostream& o, Rgba c) {
    return o << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
bool near(Rgba x, Rgba y, int tolerance = 2) {
    return std::abs(x.r - y.r) <= tolerance && std::abs(x.g - y.g) <= tolerance && std::abs(x.b - y.b) <= tolerance &&
           std::abs(x.a - y.a) <= tolerance;
}

// The pixel at (x, y) of the drawable, y counted from the top.
Rgba pixelAt(const OffscreenContext& gl, int x, int y) {
    std::vector<uint8_t> px = gl.readPixels();
    const uint8_t* p = &px[(static_cast<size_t>(y) * gl.width() + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// A running scene with one full-size layer to put nodes on.
kel::Layer* runEmptyScene() {
    auto& director = kel::Director::instance();
    director.reset();
    kel::EventDispatcher::instance().reset();
    auto scene = kel::Scene::create();
    auto layer = std::make_unique<kel::Layer>();
    layer->setContentSize({768, 1024});
    kel::Layer* raw = scene->addChild(std::move(layer));
    director.runWithScene(std::move(scene));
    return raw;
}

std::shared_ptr<kel::Image> solidImage(const char* name, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    auto img = std::make_shared<kel::Image>();
    img->name = name;
    img->width = w;
    img->height = h;
    img->rgba.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < img->rgba.size(); i += 4) {
        img->rgba[i] = r;
        img->rgba[i + 1] = g;
        img->rgba[i + 2] = b;
        img->rgba[i + 3] = 255;
    }
    return img;
}

// A sprite of `image` filling the whole design space.
kel::Sprite* fullScreenSprite(kel::Layer* layer, std::shared_ptr<const kel::Image> image) {
    auto sprite = std::make_unique<kel::Sprite>();
    sprite->setSpriteFrame(std::move(image));
    sprite->setAnchorPoint({0, 0});
    sprite->setScale(768.0f / sprite->contentSize().width, 1024.0f / sprite->contentSize().height);
    return layer->addChild(std::move(sprite));
}

class Gles2RendererTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(gl.create(kW, kH, error)) << "no off-screen OpenGL ES 2 context: " << error;
    }
    void TearDown() override { kel::Director::instance().reset(); }
    static constexpr int kW = 400, kH = 600;
    OffscreenContext gl;
};

TEST_F(Gles2RendererTest, DrawsTheFrameIntoTheViewWhatLiesBeyondItAroundAndClearsTheRestToBlack) {
    // A 3:4 view in a larger drawable: 300 x 400 at 50 px from the left, 100 px up.
    kel::Layer* layer = runEmptyScene();
    auto left = kel::LayerColor::create({255, 0, 0}, 255, {384, 1024});
    auto right = kel::LayerColor::create({0, 0, 255}, 255, {384, 1024});
    right->setPosition(384, 0);
    // 200 points left of the frame: 78 px, of which the 50 px left of the view show.
    auto beyond = kel::LayerColor::create({0, 255, 0}, 255, {200, 1024});
    beyond->setPosition(-200, 0);
    layer->addChild(std::move(left));
    layer->addChild(std::move(right));
    layer->addChild(std::move(beyond));
    Gles2Renderer renderer;
    glClearColor(1, 1, 1, 1);  // the host's own clear colour must not leak into the bars
    renderer.drawFrame(kW, kH, Viewport{50, 100, 300, 400});
    const Rgba black{0, 0, 0, 255}, red{255, 0, 0, 255}, blue{0, 0, 255, 255}, green{0, 255, 0, 255};
    struct Probe {
        const char* where;
        int x, y;  // from the top left of the drawable
        Rgba expected;
    } probes[] = {
        {"left of the view, where the scene goes on", 20, 300, green}, {"right of the view", 380, 300, black},
        {"above the view", 200, 50, black},
        {"below the view", 200, 550, black},   {"view's left half", 60, 110, red}, {"view's right half", 340, 490, blue},
        {"just inside the left edge", 50, 300, red}, {"just inside the bottom edge", 340, 499, blue},
        {"just below the view", 340, 500, black},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(near(pixelAt(gl, p.x, p.y), p.expected))
            << p.where << ": " << pixelAt(gl, p.x, p.y) << ", expected " << p.expected;
}

TEST_F(Gles2RendererTest, BlendsHalfTransparentColourAsTheSoftwareRendererAndKeepsTheFrameOpaque) {
    kel::Layer* layer = runEmptyScene();
    layer->addChild(kel::LayerColor::create({0, 0, 255}, 255, {768, 1024}));
    layer->addChild(kel::LayerColor::create({255, 0, 0}, 128, {768, 1024}));
    Gles2Renderer renderer;
    renderer.drawFrame(kW, kH, Viewport{0, 0, kW, kH});
    // src * a + dst * (1 - a), with the frame's alpha staying whole (a browser
    // page composites the canvas with it).
    EXPECT_TRUE(near(pixelAt(gl, 200, 300), {128, 0, 127, 255})) << pixelAt(gl, 200, 300);
    EXPECT_EQ(renderer.stats().quads, 2);
}

TEST_F(Gles2RendererTest, MakesATextureOncePerImageAndFreesItWithTheImage) {
    kel::Layer* layer = runEmptyScene();
    auto green = solidImage("green.png", 8, 8, 0, 255, 0);
    kel::Sprite* sprite = fullScreenSprite(layer, green);
    Gles2Renderer renderer;
    renderer.drawFrame(kW, kH, Viewport{0, 0, kW, kH});
    renderer.drawFrame(kW, kH, Viewport{0, 0, kW, kH});
    EXPECT_EQ(renderer.liveImageTextures(), 1) << "the second frame made the texture again";
    EXPECT_TRUE(near(pixelAt(gl, 200, 300), {0, 255, 0, 255})) << pixelAt(gl, 200, 300);
    GLint name = 0;  // the image's texture is the last one the frame drew with
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    ASSERT_TRUE(glIsTexture(static_cast<GLuint>(name)));

    std::weak_ptr<kel::Image> watch = green;
    sprite->removeFromParent();
    kel::Director::instance().tick(1.0f / 60);  // removed nodes go at the frame's end
    green.reset();
    ASSERT_TRUE(watch.expired()) << "the test still holds the image";
    EXPECT_EQ(renderer.liveImageTextures(), 0) << "the image went but its texture stayed";
    EXPECT_FALSE(glIsTexture(static_cast<GLuint>(name))) << "the image went but its GL texture was not deleted";
}

TEST_F(Gles2RendererTest, ATexturePreparedAheadIsTheOneTheFirstFrameDrawsWith) {
    kel::Layer* layer = runEmptyScene();
    auto green = solidImage("green.png", 8, 8, 0, 255, 0);
    fullScreenSprite(layer, green);
    Gles2Renderer renderer;
    renderer.prepareTexture(*green);
    ASSERT_EQ(renderer.liveImageTextures(), 1) << "preparing made no texture";
    GLint prepared = 0;  // the upload leaves the new texture bound
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &prepared);
    renderer.prepareTexture(*green);
    EXPECT_EQ(renderer.liveImageTextures(), 1) << "preparing twice made two textures";

    renderer.drawFrame(kW, kH, Viewport{0, 0, kW, kH});
    EXPECT_EQ(renderer.liveImageTextures(), 1) << "the first frame made the texture again";
    GLint drawn = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &drawn);
    EXPECT_EQ(drawn, prepared) << "the frame drew with another texture than the prepared one";
    EXPECT_TRUE(near(pixelAt(gl, 200, 300), {0, 255, 0, 255})) << pixelAt(gl, 200, 300);
}

TEST_F(Gles2RendererTest, AScreenSizedPictureArrivesWholeRowByRow) {
    // Large enough to go up in several bands of rows, its stripes not on
    // the bands' edges, the last one half transparent (premultiplied late on).
    kel::Layer* layer = runEmptyScene();
    auto striped = solidImage("striped.png", 768, 1024, 0, 0, 0);
    const Rgba stripes[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 128}};
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 768; ++x) {
            const Rgba c = stripes[y / 256];
            uint8_t* p = &striped->rgba[(static_cast<size_t>(y) * 768 + x) * 4];
            p[0] = static_cast<uint8_t>(c.r), p[1] = static_cast<uint8_t>(c.g), p[2] = static_cast<uint8_t>(c.b);
            p[3] = static_cast<uint8_t>(c.a);
        }
    fullScreenSprite(layer, striped);
    Gles2Renderer renderer;
    renderer.drawFrame(kW, kH, Viewport{0, 0, kW, kH});
    const Rgba expected[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {128, 128, 128, 255}};
    for (int k = 0; k < 4; ++k) {
        const int y = kH * (2 * k + 1) / 8;
        EXPECT_TRUE(near(pixelAt(gl, 200, y), expected[k])) << "stripe " << k << ": " << pixelAt(gl, 200, y);
    }
    EXPECT_TRUE(near(pixelAt(gl, 200, kH - 1), expected[3])) << "last row: " << pixelAt(gl, 200, kH - 1);
}

TEST_F(Gles2RendererTest, AfterALostContextRemakesEverythingAndLeavesTheNewContextsObjectsAlone) {
    kel::Layer* layer = runEmptyScene();
    auto green = solidImage("green.png", 8, 8, 0, 255, 0);
    fullScreenSprite(layer, green);
    Gles2Renderer renderer;
    renderer.drawFrame(kW, kH, Viewport{0, 0, kW, kH});
    ASSERT_EQ(renderer.liveImageTextures(), 1);

    // The context goes (a browser tab in the background, an Android pause)
    // and a new one comes: the old names mean nothing any more.
    renderer.contextLost();
    std::string error;
    ASSERT_TRUE(gl.create(kW, kH, error)) << error;
    EXPECT_EQ(renderer.liveImageTextures(), 0);
    renderer.drawFrame(kW, kH, Viewport{0, 0, kW, kH});
    EXPECT_TRUE(near(pixelAt(gl, 200, 300), {0, 255, 0, 255})) << "after the new context: " << pixelAt(gl, 200, 300);
    EXPECT_EQ(renderer.liveImageTextures(), 1) << "the image's texture was not made again";

    // A texture of the new context must survive images (and their stale
    // names from the old context) going away.
    auto blue = solidImage("blue.png", 8, 8, 0, 0, 255);
    GLuint hostTexture = 0;
    renderer.contextLost();
    ASSERT_TRUE(gl.create(kW, kH, error)) << error;
    glGenTextures(1, &hostTexture);
    glBindTexture(GL_TEXTURE_2D, hostTexture);
    green.reset();
    kel::Director::instance().reset();  // drops the sprite and, with it, the image
    EXPECT_TRUE(glIsTexture(hostTexture)) << "a stale texture name deleted the new context's texture";
    glDeleteTextures(1, &hostTexture);
}

TEST_F(Gles2RendererTest, AnImageTooLargeForTheGpuIsSkippedAndSaidOnce) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    kel::Layer* layer = runEmptyScene();
    auto wide = solidImage("wide.png", maxSize + 1, 1, 255, 0, 0);
    fullScreenSprite(layer, wide);
    std::vector<std::string> lines;
    kel::setLogSink([&](const std::string& line) { lines.push_back(line); });
    Gles2Renderer renderer;
    renderer.drawFrame(kW, kH, Viewport{0, 0, kW, kH});
    renderer.drawFrame(kW, kH, Viewport{0, 0, kW, kH});
    kel::setLogSink(nullptr);
    ASSERT_EQ(lines.size(), 1u) << "expected one line naming the image";
    EXPECT_NE(lines[0].find("wide.png"), std::string::npos) << lines[0];
}

}  // namespace
