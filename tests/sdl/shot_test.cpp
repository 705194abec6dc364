// The runner's `shot FILE` draws the frame the window would show: a sprite's
// pixels are where the dump says the sprite is, and a node at opacity 0
// leaves no trace.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "game/app/app_delegate.h"
#include "game/app/screen_registry.h"
#include "engine/assets.h"
#include "engine/director.h"
#include "engine/draw_list.h"
#include "engine/events.h"
#include "engine/image.h"
#include "render_fixture.h"
#include "sim/sim_harness.h"

namespace {
using simtest::Json;

// Owns the loaded picture. The surface stays null when the file can't be read, so check it before
// calling at(). Don't copy a Picture: both copies would free the same surface.
struct Picture {
    SDL_Surface* surface = nullptr;
    explicit Picture(const std::string& file) {
        if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
            // RGBA32 puts the bytes in memory as red, green, blue, alpha on any byte order, which
            // at() relies on when it reads p[0] to p[2].
            surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() {
        if (surface) SDL_FreeSurface(surface);
    }
    // Counts y from the top and does no range check. Rows are stepped by pitch because SDL may pad
    // them.
    sdltest::Rgb at(int x, int y) const {
        const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
};

// A box in world units with x, y at its bottom-left corner and y going up. contains() adds a
// margin of one unit on each side, so blended edge pixels of a covering image count as covered.
struct Box {
    double x, y, w, h;
    bool contains(double px, double py) const { return px >= x - 1 && px <= x + w + 1 && py >= y - 1 && py <= y + h + 1; }
};
Box boxOf(const Json& n) { return {n["world"][0], n["world"][1], n["world"][2], n["world"][3]}; }

// Where an image pixel is solid and its neighbours look the same, so that
// filtering cannot change it.
bool steadyTexel(const kel::Image& img, int x, int y, sdltest::Rgb& out) {
    auto texel = [&](int tx, int ty, int& a) {
        const uint8_t* p = &img.rgba[(static_cast<size_t>(ty) * img.width + tx) * 4];
        a = p[3];
        return sdltest::Rgb{p[0], p[1], p[2]};
    };
    int a = 0;
    out = texel(x, y, a);
    if (a < 255) return false;
    // Looks at the 5 x 5 texels around the point. At the image's border the clamp repeats the edge
    // texels, so a border texel can still be steady.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            int tx = std::clamp(x + dx, 0, img.width - 1), ty = std::clamp(y + dy, 0, img.height - 1), na = 0;
            // texel() fills na, so the colour test has to stay to the left of the alpha test.
            if (!sdltest::near(texel(tx, ty, na), out, 10) || na < 255) return false;
        }
    return true;
}

// Compares a sprite's image with the picture inside the sprite's screen box.
struct Match {
    // One sample can count as both upright and flipped, where the image looks the same in its top
    // and bottom halves.
    int samples = 0, upright = 0, flipped = 0;
};
Match compareSprite(const Picture& pic, const kel::Image& img, const Box& b, const std::vector<Box>& above) {
    Match m;
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i) {
            // Samples sit at the middle of each cell of an 8 x 8 grid, from 0.0625 to 0.9375 of
            // the box, which keeps them off its edges.
            double fx = (i + 0.5) / 8, fy = (j + 0.5) / 8;  // share of the box from its bottom-left
            double dx = b.x + fx * b.w, dy = b.y + fy * b.h;
            if (dx < 0 || dy < 0 || dx >= 768 || dy >= 1024) continue;  // off the screen
            if (std::any_of(above.begin(), above.end(), [&](const Box& o) { return o.contains(dx, dy); })) continue;
            // World y goes up and picture y goes down: a sample at dy 1000 is read from row 24.
            int px = static_cast<int>(dx), py = static_cast<int>(1024 - dy);
            int tx = std::min(static_cast<int>(fx * img.width), img.width - 1);
            // Image rows count from the top while fy counts from the bottom. In an image 100 high,
            // fy 0.0625 reads row 93 upright and row 6 flipped.
            int ty = std::min(static_cast<int>((1 - fy) * img.height), img.height - 1);
            int tyFlipped = std::min(static_cast<int>(fy * img.height), img.height - 1);
            sdltest::Rgb want, wantFlipped;
            bool steady = steadyTexel(img, tx, ty, want), steadyFlipped = steadyTexel(img, tx, tyFlipped, wantFlipped);
            // Both texels must be steady, so that the two counts are measured against the same
            // number of samples.
            if (!steady || !steadyFlipped) continue;
            ++m.samples;
            sdltest::Rgb got = pic.at(px, py);
            if (sdltest::near(got, want, 24)) ++m.upright;
            if (sdltest::near(got, wantFlipped, 24)) ++m.flipped;
        }
    return m;
}

class ScreenShot : public ::testing::TestWithParam<const char*> {};

TEST_P(ScreenShot, SpritesAppearWhereTheDumpPutsThem) {
    std::string scene = GetParam();
    // The process id and the scene name keep test processes running side by side from overwriting
    // each other's picture.
    std::string file = "/tmp/kelmora-shot-" + std::to_string(getpid()) + "-" + (scene.empty() ? "title" : scene) + ".png";
    // The dump and the shot follow one another with no wait between them, so the boxes and the
    // pixels describe the same moment.
    simtest::Trace t = simtest::runSim("wait 2\ndump\nshot " + file + "\n", {scene});
    ASSERT_EQ(t.exitCode, 0) << t.errors;
    const Json* dump = t.lastDump();
    ASSERT_NE(dump, nullptr);
    Picture pic(file);
    ASSERT_NE(pic.surface, nullptr) << "no PNG at " << file << ": " << IMG_GetError();
    EXPECT_EQ(pic.surface->w, 768);
    EXPECT_EQ(pic.surface->h, 1024);

    // The same images the runner drew, real or placeholder.
    kel::setAssetRoot(KELMORA_PACK);
    const auto& nodes = (*dump)["nodes"];
    int checked = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Json& n = nodes[i];
        // compareSprite maps the image straight onto the box and expects its exact colours, so
        // turned, mirrored or see-through nodes can't be judged this way.
        if (n["image"].is_null() || !n["visible"].get<bool>() || n["opacity"] != 255 || n["rot"] != 0 ||
            n["sx"].get<double>() <= 0 || n["sy"].get<double>() <= 0)
            continue;
        Box b = boxOf(n);
        if (b.w < 24 || b.h < 24) continue;
        // This relies on the dump listing nodes in drawing order. The whole box of a later image
        // is left out, even where that image is transparent.
        std::vector<Box> above;  // images drawn later may cover parts of this one
        for (size_t k = i + 1; k < nodes.size(); ++k)
            if (!nodes[k]["image"].is_null() && nodes[k]["visible"].get<bool>() && nodes[k]["opacity"] > 0)
                above.push_back(boxOf(nodes[k]));
        const kel::Image* img = kel::ImageCache::instance().get(n["image"].get<std::string>());
        Match m = compareSprite(pic, *img, b, above);
        if (m.samples < 6) continue;  // too little of it in sight to judge
        ++checked;
        // A sprite may be drawn upright or upside down, but one orientation has to explain 90% of
        // the samples: with 6 samples all 6 must match, with 10 samples 9 are enough.
        int best = std::max(m.upright, m.flipped);
        EXPECT_GE(best * 10, m.samples * 9) << "'" << n["name"] << "' (" << n["image"] << ") at world box " << n["world"]
                                            << ": only " << best << " of " << m.samples << " samples match its image";
    }
    // Unsuitable sprites are skipped silently above, so without this floor an almost empty dump
    // would pass.
    EXPECT_GE(checked, 3) << "too few sprites in sight to check the picture against";
    std::remove(file.c_str());
}

// The empty scene name gets a label of its own, because gtest does not accept an empty test name.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenShot, ::testing::Values("", "Face_SurgeryView"),
                         [](const auto& info) { return std::string(*info.param ? info.param : "Main_Screen"); });

TEST(ScreenShot, ABadFileNameFailsTheRunAndSaysWhy) {
    // Under a file, where no folder can ever be made, not even by root.
    simtest::Trace t = simtest::runSim("shot /dev/null/x.png\n");
    EXPECT_EQ(t.exitCode, 2);
    EXPECT_NE(t.errors.find("shot failed"), std::string::npos) << t.errors;
}

// In-process: the face scene drawn with one of its sprites at opacity 0
// must be the very same picture as with that sprite hidden.
TEST(OpacityZero, LeavesNoTraceInTheFaceScene) {
    kel::setAssetRoot(KELMORA_PACK);
    kelmora::AppDelegate* app = kelmora::nativeEntry(nullptr);
    app->setFirstSceneOverride([] { return kelmora::createScreenByName("Face_SurgeryView"); });
    kel::Director::instance().reset();
    app->applicationDidFinishLaunching();
    kel::Scene* scene = kel::Director::instance().runningScene();
    ASSERT_NE(scene, nullptr);
    kel::Director::instance().tick(1.0f);
    // The largest visible sprite of the scene, so that the test cannot pass by missing it.
    const kel::Node* target = nullptr;
    float largest = 0;
    kel::forEachInDrawOrder(scene, [&](const kel::Node* n) {
        if (!n->imageName() || !n->isVisibleInTree() || n->opacity() == 0 || n == scene) return;
        // boundingBox() is in the parent's coordinates, hence the parent's transform. The scene
        // itself is turned away above, before parent() is followed.
        kel::Rect b = n->parent()->nodeToWorldTransform().applyToRect(n->boundingBox());
        float area = b.size.width * b.size.height;
        // Sprites covering half the 768 x 1024 design or more are passed over, as is the one named
        // backgroundSprite.
        if (area > largest && area < 768 * 1024 * 0.5f && n->name() != "backgroundSprite") {
            largest = area;
            target = n;
        }
    });
    ASSERT_NE(target, nullptr);
    kel::Node* node = const_cast<kel::Node*>(target);
    // Each picture gets a fresh canvas, and the director isn't ticked between them, so the node's
    // opacity and visibility are all that this code changes from one to the next.
    auto picture = [&](int opacity, bool visible) {
        node->setOpacity(opacity);
        node->setVisible(visible);
        sdltest::SoftwareCanvas canvas;
        canvas.drawFrame();
        return canvas.snapshot();
    };
    // The reference keeps full opacity, so the visible flag alone hides the sprite.
    std::string hidden = picture(255, false);
    EXPECT_TRUE(picture(0, true) == hidden) << "'" << node->name() << "' at opacity 0 changed the picture";
    // The control: if showing the sprite changed nothing, the equality above would prove nothing.
    EXPECT_FALSE(picture(255, true) == hidden) << "'" << node->name() << "' is not on screen at all";
    // Both are shared by the whole process, so they are reset to keep this scene from reaching
    // later tests.
    kel::Director::instance().reset();
    kel::EventDispatcher::instance().reset();
}

}  // namespace
