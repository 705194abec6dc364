// Drawing every node kind through the desktop renderer, checked pixel by
// pixel on the software renderer.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "render_fixture.h"

using namespace sdltest;

namespace {

// One pixel to check, given in design space so that it does not depend on the canvas size.
struct Probe {
    float x, y;  // design point
    Rgb expected;
};

// A sprite's whole placement and the points that prove it. Probes just outside the expected
// rectangle are black and catch a sprite drawn too large or shifted.
struct SpriteCase {
    const char* what;
    const char* image;  // made by SetUpTestSuite
    kel::Vec2 position, anchor;
    float scaleX, scaleY, rotation;
    bool flipY;
    int opacity;
    std::vector<Probe> probes;
};

// The images are made once for all cases and found again by name in the shared cache.
class SpriteDrawing : public ::testing::TestWithParam<SpriteCase> {
public:
    static void SetUpTestSuite() {
        addQuadrantImage("quad40x20.png", 40, 20);
        // As big as a background: the software renderer's arithmetic overflows on it unless cut up.
        addQuadrantImage("quad1024.png", 1024, 1024);
    }
};

// Sets every property of the node, draws one frame and compares the probes. The scene holds
// nothing else that paints, so black means the sprite did not reach that point.
TEST_P(SpriteDrawing, PixelsLandWhereTheNodeSaysTheyAre) {
    const SpriteCase& c = GetParam();
    kel::Layer* layer = nullptr;
    runOnly(sceneWithLayer(&layer));
    kel::Sprite* s = layer->addChild(kel::Sprite::create(c.image));
    s->setPosition(c.position);
    s->setAnchorPoint(c.anchor);
    s->setScale(c.scaleX, c.scaleY);
    s->setRotation(c.rotation);
    s->setFlippedY(c.flipY);
    s->setOpacity(c.opacity);
    SoftwareCanvas canvas;
    canvas.drawFrame();
    // The tolerance of 8 leaves room for rounding in filtering and blending, while the quadrant
    // colours differ by 255 in at least one channel.
    for (const Probe& p : c.probes)
        EXPECT_TRUE(near(canvas.atDesign(p.x, p.y), p.expected, 8))
            << c.what << ": at design (" << p.x << ", " << p.y << ") expected " << p.expected << ", drawn "
            << canvas.atDesign(p.x, p.y);
}

// The 40 x 20 image centred on (200, 300) spans x 180..220, y 290..310 (y up).
const Rgb kHalfRed{128, 0, 0};
// Expected colours follow from the geometry. Turned 90 degrees clockwise, an offset (x, y) from
// the centre becomes (y, -x): the red quadrant's middle (-10, 5) moves to (5, 10), so red is
// probed at (205, 312), and the image now spans x 190..210, y 280..320. In the first
// background-sized case, (370, 530) and (398, 494) lie close to the centre on opposite sides,
// where pieces of a cut-up image have to meet without a shift.
INSTANTIATE_TEST_SUITE_P(
    NodeKinds, SpriteDrawing,
    ::testing::Values(
        SpriteCase{"centred", "quad40x20.png", {200, 300}, {0.5f, 0.5f}, 1, 1, 0, false, 255,
                   {{190, 305, kRed}, {210, 305, kGreen}, {190, 295, kBlue}, {210, 295, kYellow}, {175, 300, kBlack},
                    {200, 314, kBlack}}},
        SpriteCase{"anchored bottom-left", "quad40x20.png", {200, 300}, {0, 0}, 1, 1, 0, false, 255,
                   {{210, 315, kRed}, {230, 305, kYellow}, {195, 305, kBlack}, {210, 297, kBlack}}},
        SpriteCase{"scaled twice", "quad40x20.png", {200, 300}, {0.5f, 0.5f}, 2, 2, 0, false, 255,
                   {{165, 315, kRed}, {235, 285, kYellow}, {155, 300, kBlack}}},
        SpriteCase{"mirrored by a negative scale", "quad40x20.png", {200, 300}, {0.5f, 0.5f}, -1, 1, 0, false, 255,
                   {{190, 305, kGreen}, {210, 305, kRed}}},
        SpriteCase{"turned 90 degrees clockwise", "quad40x20.png", {200, 300}, {0.5f, 0.5f}, 1, 1, 90, false, 255,
                   {{205, 312, kRed}, {205, 288, kGreen}, {195, 288, kYellow}, {195, 312, kBlue}, {215, 300, kBlack}}},
        SpriteCase{"flipped vertically", "quad40x20.png", {200, 300}, {0.5f, 0.5f}, 1, 1, 0, true, 255,
                   {{190, 295, kRed}, {190, 305, kBlue}, {210, 295, kGreen}}},
        SpriteCase{"half transparent", "quad40x20.png", {200, 300}, {0.5f, 0.5f}, 1, 1, 0, false, 128,
                   {{190, 305, kHalfRed}}},
        SpriteCase{"opacity 0", "quad40x20.png", {200, 300}, {0.5f, 0.5f}, 1, 1, 0, false, 0,
                   {{190, 305, kBlack}, {210, 295, kBlack}}},
        SpriteCase{"background-sized", "quad1024.png", {384, 512}, {0.5f, 0.5f}, 0.75f, 1.1f, 0, false, 255,
                   {{100, 900, kRed}, {700, 900, kGreen}, {100, 100, kBlue}, {700, 100, kYellow}, {370, 530, kRed},
                    {398, 494, kYellow}}},
        SpriteCase{"background-sized, turned half round", "quad1024.png", {384, 512}, {0.5f, 0.5f}, 0.75f, 1.1f, 180,
                   false, 255, {{100, 900, kYellow}, {700, 900, kBlue}, {100, 100, kGreen}, {700, 100, kRed}}},
        SpriteCase{"background-sized, turned slightly", "quad1024.png", {384, 512}, {0.5f, 0.5f}, 1.2f, 1.2f, 3,
                   false, 255, {{150, 850, kRed}, {620, 850, kGreen}, {150, 170, kBlue}, {620, 170, kYellow}}}));

// --- draw order ----------------------------------------------------------------

struct OrderCase {
    // Used in the failure messages to tell the cases apart.
    const char* what;
    int firstZ, secondZ;  // the red layer is added first, the blue one second
    Rgb top;
};

// Runs with different z pairs while the order of adding stays the same, which separates the effect
// of z from that of insertion.
class DrawOrder : public ::testing::TestWithParam<OrderCase> {};

// Red covers 100..200 and blue 150..250 on both axes, so they share 150..200. The point (175, 175)
// shows which one is on top; (120, 120) and (230, 230) show that both were drawn at all. The
// colours are opaque and unscaled, so they are compared exactly.
TEST_P(DrawOrder, HigherZThenLaterAddedIsOnTop) {
    const OrderCase& c = GetParam();
    kel::Layer* layer = nullptr;
    runOnly(sceneWithLayer(&layer));
    auto red = kel::LayerColor::create({255, 0, 0}, 255, {100, 100});
    red->setPosition(100, 100);
    layer->addChild(std::move(red), c.firstZ);
    auto blue = kel::LayerColor::create({0, 0, 255}, 255, {100, 100});
    blue->setPosition(150, 150);
    layer->addChild(std::move(blue), c.secondZ);
    SoftwareCanvas canvas;
    canvas.drawFrame();
    EXPECT_EQ(canvas.atDesign(175, 175), c.top) << c.what;
    EXPECT_EQ(canvas.atDesign(120, 120), kRed) << c.what << ": the uncovered part of the red layer";
    EXPECT_EQ(canvas.atDesign(230, 230), kBlue) << c.what << ": the uncovered part of the blue layer";
}

INSTANTIATE_TEST_SUITE_P(Layers, DrawOrder,
                         ::testing::Values(OrderCase{"same z: added later on top", 0, 0, kBlue},
                                           OrderCase{"higher z on top though added first", 5, 0, kRed},
                                           OrderCase{"negative z below", 0, -1, kRed}));

// The parent spans x 180..220, y 290..310, and its children are placed from its bottom-left
// corner. White lies under the whole parent, while cyan covers only the left half, x 180..200. At
// (210, 295) the parent's yellow must therefore win over white, and at (190, 295) cyan must hide
// the parent's blue.
TEST(DrawOrder, ChildWithNegativeZIsDrawnBelowItsParent) {
    addQuadrantImage("quad40x20.png", 40, 20);
    kel::Layer* layer = nullptr;
    runOnly(sceneWithLayer(&layer));
    kel::Sprite* parent = layer->addChild(kel::Sprite::create("quad40x20.png"));
    parent->setPosition(200, 300);
    parent->addChild(kel::LayerColor::create({255, 255, 255}, 255, {40, 20}), -1);
    parent->addChild(kel::LayerColor::create({0, 255, 255}, 255, {20, 20}), 1);
    SoftwareCanvas canvas;
    canvas.drawFrame();
    EXPECT_EQ(canvas.atDesign(210, 295), kYellow) << "the child behind its parent must stay hidden";
    EXPECT_EQ(canvas.atDesign(190, 295), (Rgb{0, 255, 255})) << "the child in front covers its parent";
}

// --- blending ------------------------------------------------------------------

kel::DrawQuad solidQuad(float x0, float y0, float x1, float y1, Rgb c, int alpha, bool additive) {
    // The corners run round the rectangle, in design space with y up; a crossed order would not
    // describe a rectangle. No image is set here, so the quad is a plain colour unless the caller
    // adds one.
    kel::DrawQuad q;
    q.corners[0] = {x0, y0};
    q.corners[1] = {x1, y0};
    q.corners[2] = {x1, y1};
    q.corners[3] = {x0, y1};
    q.r = static_cast<uint8_t>(c.r); q.g = static_cast<uint8_t>(c.g); q.b = static_cast<uint8_t>(c.b);
    q.a = static_cast<uint8_t>(alpha);
    q.additive = additive;
    return q;
}

// Alpha 128 is about half. Normal blending gives red 255 * 128/255 + 100 * 127/255, about 178, and
// leaves 50 in the other channels. Additive blending keeps the grey whole: red is 128 + 100 = 228
// and the others stay at 100.
TEST(Blending, AdditiveQuadsBrightenAndNormalOnesCover) {
    // A white texture leaves the quad's colour unchanged, so the textured and the solid cases can
    // share their expected values.
    addTestImage("white8.png", 8, 8, [](int, int) { return kWhite; });
    const kel::Image* white = kel::ImageCache::instance().get("white8.png");
    struct Case {
        const char* what;
        const kel::Image* image;
        bool additive;
        Rgb expected;  // red at alpha 128 over grey 100
    } cases[] = {
        {"textured, normal", white, false, {178, 50, 50}},
        {"textured, additive", white, true, {228, 100, 100}},
        {"solid, normal", nullptr, false, {178, 50, 50}},
        {"solid, additive", nullptr, true, {228, 100, 100}},
    };
    for (const Case& c : cases) {
        SoftwareCanvas canvas;
        kel::DrawQuad over = solidQuad(100, 100, 200, 200, {255, 0, 0}, 128, c.additive);
        over.image = c.image;
        // The first quad is opaque and covers the whole design, which makes the colour under the
        // second one exactly grey 100.
        canvas.drawQuads({solidQuad(0, 0, 768, 1024, {100, 100, 100}, 255, false), over});
        EXPECT_TRUE(near(canvas.atDesign(150, 150), c.expected, 4))
            << c.what << ": expected " << c.expected << ", drawn " << canvas.atDesign(150, 150);
    }
}

// Draws opaque blue particles over red 200 and tells the two modes apart by what is left of the
// red: it stays when colours are added and vanishes when blue covers it.
TEST(Blending, ParticlesDrawWithTheBlendModeTheirDescriptionAsks) {
    for (bool additive : {false, true}) {
        kel::ParticleConfig config;
        config.maxParticles = 200;
        // Far longer than the half second simulated below, so no particle reaches the end of its
        // life before the frame is drawn.
        config.life = 10;
        config.startSize = config.endSize = 40;
        // Start and end are the same, in size as in colour, so a particle's age does not change
        // what is drawn.
        config.startColor = config.endColor = {0, 0, 1, 1};
        // The source scatters by 5 while a particle of size 40 reaches 20 to either side, so those
        // born near the source overlap the probed centre.
        config.sourcePosVar = {5, 5};
        config.blendSrc = 770;
        // This factor alone differs between the two rounds: 1 has to add and 771 has to cover.
        config.blendDst = additive ? 1 : 771;
        kel::Layer* layer = nullptr;
        runOnly(sceneWithLayer(&layer));
        layer->addChild(kel::LayerColor::create({200, 0, 0}, 255, {768, 1024}));
        kel::ParticleSystem* ps = layer->addChild(kel::ParticleSystem::createWithConfig(config, "test"));
        ps->setPosition(300, 300);
        // Particles come into being as time passes, so without this tick there would be nothing to
        // draw.
        kel::Director::instance().tick(0.5f);
        ASSERT_FALSE(ps->particles().empty());
        SoftwareCanvas canvas;
        canvas.drawFrame();
        Rgb centre = canvas.atDesign(300, 300);
        // Wide limits, since the number of overlapping particles and their soft or hard edges are
        // not what is tested.
        if (additive) EXPECT_TRUE(centre.r > 150 && centre.b > 150) << "additive blue over red adds up: " << centre;
        else EXPECT_TRUE(centre.r < 30 && centre.b > 200) << "normal blue covers red: " << centre;
    }
}

// --- batching ------------------------------------------------------------------

TEST(Batching, ConsecutiveQuadsOfOneTextureAndBlendShareADrawCall) {
    // The two images look alike but have different names, so they are separate entries in the
    // cache and cannot share a batch.
    addQuadrantImage("batchA.png", 16, 16);
    addQuadrantImage("batchB.png", 16, 16);
    struct Case {
        const char* what;
        std::vector<const char*> images;
        // One call for each unbroken run of the same image. A, B, A, B needs 4 because putting
        // both As together would change the drawing order, while A, A, B, B, B needs 2.
        int drawCalls;
    } cases[] = {
        {"ten of one image", {"batchA.png", "batchA.png", "batchA.png", "batchA.png", "batchA.png", "batchA.png",
                              "batchA.png", "batchA.png", "batchA.png", "batchA.png"}, 1},
        {"alternating images", {"batchA.png", "batchB.png", "batchA.png", "batchB.png"}, 4},
        {"two runs", {"batchA.png", "batchA.png", "batchB.png", "batchB.png", "batchB.png"}, 2},
    };
    for (const Case& c : cases) {
        kel::Layer* layer = nullptr;
        runOnly(sceneWithLayer(&layer));
        float x = 50;
        for (const char* image : c.images) {
            // Turned a little, so that no renderer takes a shortcut for rectangles.
            kel::Sprite* s = layer->addChild(kel::Sprite::create(image));
            s->setPosition(x, 500);
            s->setRotation(10);
            // Ten sprites end at x = 320, well inside the design.
            x += 30;
        }
        SoftwareCanvas canvas;
        canvas.drawFrame();
        // The layer itself draws no quad, so the count equals the number of sprites. It also
        // guards the next check: few draw calls mean nothing if sprites were dropped.
        EXPECT_EQ(canvas.renderer().stats().quads, static_cast<int>(c.images.size())) << c.what;
        EXPECT_EQ(canvas.renderer().stats().drawCalls, c.drawCalls) << c.what;
    }
}

// --- the design space stretched over any output ----------------------------------

TEST(ExactFit, TheDesignSpaceStretchesOverTheWholeOutput) {
    // The four quadrant colours show at once whether a corner is missing, mirrored or swapped.
    addQuadrantImage("quad40x20.png", 40, 20);
    struct Case {
        int w, h;
    } sizes[] = {{768, 1024}, {384, 1024}, {768, 512}, {300, 900}};
    // Only the first size has the design's 3:4 shape. The others need different factors for the
    // two axes, as 384 x 1024 does with 0.5 across and 1 down, and must still be filled without
    // bars.
    for (const Case& size : sizes) {
        kel::Layer* layer = nullptr;
        runOnly(sceneWithLayer(&layer));
        kel::Sprite* s = layer->addChild(kel::Sprite::create("quad40x20.png"));
        s->setAnchorPoint({0, 0});
        s->setPosition(0, 0);
        // Scales of 19.2 and 51.2 turn 40 x 20 into 768 x 1024, and the anchor at the corner
        // starts it at the origin.
        s->setScale(768 / 40.0f, 1024 / 20.0f);  // exactly the design space
        SoftwareCanvas canvas(size.w, size.h);
        canvas.drawFrame();
        std::string where = std::to_string(size.w) + "x" + std::to_string(size.h);
        // Probes sit one pixel in from each edge, far from the seams between the quadrants.
        EXPECT_EQ(canvas.at(1, 1), kRed) << where << ": top-left corner";
        EXPECT_EQ(canvas.at(size.w - 2, 1), kGreen) << where << ": top-right corner";
        EXPECT_EQ(canvas.at(1, size.h - 2), kBlue) << where << ": bottom-left corner";
        EXPECT_EQ(canvas.at(size.w - 2, size.h - 2), kYellow) << where << ": bottom-right corner";
    }
}

// --- textures belong to one renderer -----------------------------------------------

TEST(Textures, ANewRendererMakesItsOwnTexturesForCachedImages) {
    addQuadrantImage("quad40x20.png", 40, 20);
    kel::Layer* layer = nullptr;
    runOnly(sceneWithLayer(&layer));
    kel::Sprite* s = layer->addChild(kel::Sprite::create("quad40x20.png"));
    s->setPosition(200, 300);
    // An SDL texture dies with the renderer that made it. From the second round on, a texture
    // remembered from an earlier canvas would be unusable, so the red pixel proves that a new one
    // was made.
    for (int round = 0; round < 3; ++round) {
        // Each canvas has its own SDL renderer; the image keeps its slot in the cache.
        SoftwareCanvas canvas;
        canvas.drawFrame();
        EXPECT_EQ(canvas.atDesign(190, 305), kRed) << "renderer " << round;
    }
}

// --- pixels live in one place ---------------------------------------------------

TEST(Textures, AFileImageLetsItsPixelsGoOnceDrawnAndAnotherRendererReadsThemAgain) {
    // The image as a real asset file, so that it can be decoded again.
    std::string folder = testing::TempDir() + "reload_assets";
    SDL_Surface* quadrants = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_RGBA32);
    // The whole picture is filled red first and its right half is then painted green, so left and
    // right can be told apart after decoding.
    SDL_FillRect(quadrants, nullptr, SDL_MapRGBA(quadrants->format, 255, 0, 0, 255));
    SDL_Rect right{20, 0, 20, 20};
    SDL_FillRect(quadrants, &right, SDL_MapRGBA(quadrants->format, 0, 255, 0, 255));
    std::filesystem::create_directories(folder);
    ASSERT_EQ(IMG_SavePNG(quadrants, (folder + "/reload.png").c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(quadrants);
    std::string previousRoot = kel::assetRoot();
    // The asset root is process-wide; the old one is kept and put back at the end of the test.
    kel::setAssetRoot(folder);
    // Empties the cache the tests share, so a later test has to add its images again instead of
    // counting on earlier ones.
    kel::ImageCache::instance().clear();

    kel::Layer* layer = nullptr;
    runOnly(sceneWithLayer(&layer));
    kel::Sprite* s = layer->addChild(kel::Sprite::create("reload.png"));
    s->setPosition(200, 300);
    // The same image is watched through both rounds; what changes is whether it still holds
    // decoded pixels.
    const kel::Image* image = s->image();
    ASSERT_FALSE(image->rgba.empty()) << "decoded when the sprite was made";
    // The first round uses up the pixels decoded with the sprite. The second starts with rgba
    // empty and a new renderer without a texture, so it can only draw the right colours by reading
    // the file again, which is why the asset root must still point at the folder.
    for (int round = 0; round < 2; ++round) {
        SoftwareCanvas canvas;  // a renderer of its own each round
        canvas.drawFrame();
        EXPECT_EQ(canvas.atDesign(190, 300), kRed) << "renderer " << round << ": left half";
        EXPECT_EQ(canvas.atDesign(210, 300), kGreen) << "renderer " << round << ": right half";
        // Checked in both rounds, because pixels that were read again have to be released again as
        // well.
        EXPECT_TRUE(image->rgba.empty()) << "renderer " << round << ": the pixels stay beside the texture";
    }
    kel::setAssetRoot(previousRoot);
}

// --- the software renderer's pre-scaled copies ------------------------------------

TEST(ScaledCopies, ASteadyScaledSpriteDrawsFromACopyWithTheSamePixels) {
    // Soft colour ramps, so that every filtering step shows in the pixels.
    addTestImage("ramp50x30.png", 50, 30, [](int x, int y) { return Rgb{x * 5, y * 8, 255 - x * 3}; });
    // Opacity and position vary because a copy has to match under blending and when part of it is
    // cut off by the output. At x = 10 the sprite is about 118 wide and reaches from about -49 to
    // 69.
    struct Case {
        const char* what;
        kel::Vec2 position;
        int opacity;
    } cases[] = {
        {"inside the output, opaque", {300, 500}, 255},
        {"inside the output, half faded", {300, 500}, 128},
        {"half over the left edge", {10, 500}, 255},
    };
    for (const Case& c : cases) {
        kel::Layer* layer = nullptr;
        runOnly(sceneWithLayer(&layer));
        // A coloured ground rather than black, so that a half-faded sprite mixes with something
        // and a wrong blend shows.
        layer->addChild(kel::LayerColor::create({30, 90, 60}, 255, {768, 1024}));
        kel::Sprite* s = layer->addChild(kel::Sprite::create("ramp50x30.png"));
        s->setPosition(c.position.x, c.position.y);
        // On this canvas, at 0.75 pixels per design point, the sprite is about 88.9 x 36.2 pixels.
        // The fractional size makes filtering and edge rounding count in the comparison.
        s->setScale(2.37f, 1.61f);
        s->setOpacity(static_cast<uint8_t>(c.opacity));
        SoftwareCanvas canvas(576, 768);  // the window's size: every sprite scaled
        canvas.drawFrame();
        EXPECT_EQ(canvas.renderer().stats().scaledCopies, 0) << c.what << ": a copy on the first sight of a size";
        // The first frame has no copy yet, so its pixels serve as the reference for the later
        // ones.
        std::string throughSdl = canvas.snapshot();
        canvas.drawFrame();
        // After two more frames of unchanged size the copy must be in use. The test does not tie
        // down which of the two frames makes it.
        canvas.drawFrame();
        EXPECT_EQ(canvas.renderer().stats().scaledCopies, 1) << c.what << ": the steady sprite is not drawn from a copy";
        // Compares the whole frame byte for byte with no tolerance, so a switch to the copy cannot
        // be seen on screen. The comparison sits inside EXPECT_TRUE to keep two full frames out of
        // the failure message.
        EXPECT_TRUE(canvas.snapshot() == throughSdl) << c.what << ": the copy draws other pixels than SDL's own scaling";
    }
}

TEST(ScaledCopies, ASpriteChangingSizeEveryFrameGetsNone) {
    addTestImage("ramp50x30.png", 50, 30, [](int x, int y) { return Rgb{x * 5, y * 8, 255 - x * 3}; });
    kel::Layer* layer = nullptr;
    runOnly(sceneWithLayer(&layer));
    kel::Sprite* s = layer->addChild(kel::Sprite::create("ramp50x30.png"));
    s->setPosition(300, 500);
    SoftwareCanvas canvas(576, 768);
    for (int f = 0; f < 10; ++f) {
        s->setScale(1.5f + 0.1f * f);
        canvas.drawFrame();
        // Checked after every frame, since a copy made in the middle of the run could be gone from
        // the figures by the end.
        EXPECT_EQ(canvas.renderer().stats().scaledCopies, 0) << "frame " << f << " drew a pulsing sprite from a copy";
    }
}

}  // namespace
