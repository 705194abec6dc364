// A window on the software renderer redraws only what moved. What it shows
// must be what a whole redraw shows, on every frame of the real playthroughs
// (the title left to rock and spin, each surgery played through): each frame
// is drawn by damage first and compared with the same frame drawn whole.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/image.h"
#include "engine/sprite.h"
#include "platform/sdl_render/scene_renderer.h"
#include "render_fixture.h"
#include "sim/game_run.h"
#include "sweep/playthroughs.h"
#include "testing/script.h"
#include "testing/script_player.h"

namespace {

// The window's default size and its framebuffer's format.
constexpr int kW = 576, kH = 768;

std::vector<uint32_t> shownPixels(const SDL_Surface* s) {
    std::vector<uint32_t> out(static_cast<size_t>(s->w) * s->h);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) out[static_cast<size_t>(y) * s->w + x] = row[x] & 0x00ffffffu;  // xRGB
    }
    return out;
}

struct Played {
    int frames = 0, partial = 0, mismatched = 0;
    double redrawnShare = 0;  // of the output, over the frames drawn by damage
    std::string firstMismatch;
};

Played playComparing(const sweep::Playthrough& p) {
    std::istringstream text(p.script);
    std::optional<kelmora::sim::ScriptError> bad;
    auto script = kelmora::sim::parseScript(text, bad);
    EXPECT_FALSE(bad) << p.name;
    kelmora::sim::Options options;
    options.assets = KELMORA_PACK;
    if (!p.scene.empty()) options.firstScene = p.scene;
    std::ostringstream trace;
    kelmora::sim::GameRun game(options, trace);
    kelmora::sim::ScriptPlayer player(std::move(script), game.loop(), game.trace());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    Played out;
    {
        kel::sdl::SceneRenderer renderer(sdl, surface);
        renderer.trackDamage(true);
        while (player.advance() == kelmora::sim::ScriptPlayer::Step::ShowFrame) {
            game.frame();
            ++out.frames;
            renderer.drawFrame();
            SDL_RenderFlush(sdl);
            const std::vector<SDL_Rect>* damage = renderer.damage();
            if (!damage) continue;  // drawn whole anyway
            ++out.partial;
            double area = 0;
            for (const SDL_Rect& r : *damage) area += static_cast<double>(r.w) * r.h;
            out.redrawnShare += area / (kW * kH);
            const std::vector<uint32_t> byDamage = shownPixels(surface);
            renderer.redrawFrame();
            SDL_RenderFlush(sdl);
            EXPECT_EQ(renderer.damage(), nullptr);
            const std::vector<uint32_t> whole = shownPixels(surface);
            if (byDamage == whole) continue;
            if (++out.mismatched == 1) {
                size_t i = 0;
                while (byDamage[i] == whole[i]) ++i;
                out.firstMismatch = "frame " + std::to_string(out.frames) + ", pixel " + std::to_string(i % kW) + "," +
                                    std::to_string(i / kW);
            }
        }
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    if (out.partial) out.redrawnShare /= out.partial;
    return out;
}

class DamageTracking : public ::testing::Test {
protected:
    static void SetUpTestSuite() { playthroughs_ = new std::vector<sweep::Playthrough>(sweep::makePlaythroughs()); }
    static void TearDownTestSuite() {
        delete playthroughs_;
        playthroughs_ = nullptr;
    }
    static const sweep::Playthrough& named(const std::string& name) {
        for (const auto& p : *playthroughs_)
            if (p.name == name) return p;
        ADD_FAILURE() << "no playthrough " << name;
        return playthroughs_->front();
    }
    static std::vector<sweep::Playthrough>* playthroughs_;
};
std::vector<sweep::Playthrough>* DamageTracking::playthroughs_ = nullptr;

TEST_F(DamageTracking, EveryFrameOfThePlaythroughsIsWhatAWholeRedrawShows) {
    for (const char* name : {"launch", "face", "eye", "lips"}) {
        const Played p = playComparing(named(name));
        EXPECT_EQ(p.mismatched, 0) << name << ": " << p.mismatched << " of " << p.partial
                                   << " frames drawn by damage differ from a whole redraw, first at "
                                   << p.firstMismatch;
        // Damage must really draw many frames (all but transitions, an intro
        // and big changes), and draw much less than the whole on them.
        EXPECT_GT(p.partial * 3, p.frames) << name << ": only " << p.partial << " of " << p.frames;
        EXPECT_LT(p.redrawnShare, 0.5) << name;
        std::printf("%s: %d frames, %d by damage, %.1f %% of the output redrawn on those\n", name, p.frames, p.partial,
                    100 * p.redrawnShare);
    }
}

// The title left alone: the logo rocks, Play turns, the boy breathes and
// blinks. Past its opening spin every frame is drawn by damage, round what
// moved (the logo and the button's disc, the boy when he breathes), never
// grown into a whole frame, and each is what a whole redraw shows.
TEST(DamageOnTheTitle, EveryFrameLeftAloneRedrawsOnlyWhatMoved) {
    kelmora::sim::Options options;
    options.assets = KELMORA_PACK;
    options.firstScene = "Main_Screen";
    std::ostringstream trace;
    kelmora::sim::GameRun game(options, trace);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    {
        kel::sdl::SceneRenderer renderer(sdl, surface);
        renderer.trackDamage(true);
        int whole = 0, differing = 0, partial = 0;
        double most = 0, share = 0;
        constexpr int kOpening = 150, kFrames = 450;  // 2.5 s: the spin and the settings sliding out
        for (int frame = 0; frame < kFrames; ++frame) {
            game.frame();
            renderer.drawFrame();
            SDL_RenderFlush(sdl);
            if (frame < kOpening) continue;
            const std::vector<SDL_Rect>* damage = renderer.damage();
            if (!damage) {
                ++whole;
                continue;
            }
            double area = 0;
            for (const SDL_Rect& r : *damage) area += static_cast<double>(r.w) * r.h;
            most = std::max(most, area / (kW * kH));
            share += area / (kW * kH);
            ++partial;
            const std::vector<uint32_t> byDamage = shownPixels(surface);
            renderer.redrawFrame();
            SDL_RenderFlush(sdl);
            differing += byDamage != shownPixels(surface);
        }
        EXPECT_EQ(whole, 0) << "frames of the still title drawn whole";
        EXPECT_EQ(differing, 0) << "frames of the still title drawn by damage differ from a whole redraw";
        // The logo's box and the button's disc are a fifth of the window; with the boy, two fifths.
        if (partial) share /= partial;
        EXPECT_LT(share, 0.22) << "the share of the window a frame redrew";
        EXPECT_LT(most, 0.45) << "the most of the window one frame redrew";
        std::printf("title left alone: %.1f %% of the output redrawn a frame, at most %.1f %%\n", 100 * share,
                    100 * most);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

// Small scenes that show how a damaged frame picks its rectangles: only
// what moved, each thing by the pixels its picture can touch, and every
// frame still what a whole redraw shows.
class DamageRectangles : public ::testing::Test {
protected:
    void SetUp() override {
        // 384 x 512 pixels for the 768 x 1024 design: two points a pixel.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 384, 512, 32, SDL_PIXELFORMAT_RGB888);
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        renderer_ = std::make_unique<kel::sdl::SceneRenderer>(sdl_, surface_);
        renderer_->trackDamage(true);
        sdltest::addTestImage("damage_backdrop.png", 16, 16,
                              [](int x, int y) { return sdltest::Rgb{x * 15, 90, y * 15}; });
        sdltest::addQuadrantImage("damage_square.png", 32, 32);
        addDisc("damage_disc.png", 64);
        auto scene = kel::Scene::create();
        kel::Sprite* backdrop = scene->addChild(kel::Sprite::create("damage_backdrop.png"));
        backdrop->setPosition(384, 512);
        backdrop->setScale(768.0f / 16, 1024.0f / 16);
        scene_ = scene.get();
        sdltest::runOnly(std::move(scene));
    }
    void TearDown() override {
        renderer_.reset();
        SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(surface_);
    }
    // A round picture: opaque inside the circle, clear outside it.
    static void addDisc(const std::string& name, int size) {
        sdltest::addTestImage(
            name, size, size, [](int x, int y) { return sdltest::Rgb{x * 4, 200, y * 4}; },
            [size](int x, int y) {
                const float dx = x + 0.5f - size / 2.0f, dy = y + 0.5f - size / 2.0f;
                return dx * dx + dy * dy <= size * size / 4.0f ? 255 : 0;
            });
    }
    kel::Sprite* add(const char* image, float x, float y) {
        kel::Sprite* s = scene_->addChild(kel::Sprite::create(image));
        s->setPosition(x, y);
        return s;
    }
    // Draws a frame; its damage (empty when it was drawn whole), after
    // checking that its pixels are the whole redraw's.
    std::vector<SDL_Rect> draw() {
        renderer_->drawFrame();
        SDL_RenderFlush(sdl_);
        const std::vector<SDL_Rect>* damage = renderer_->damage();
        std::vector<SDL_Rect> rects = damage ? *damage : std::vector<SDL_Rect>{};
        whole_ = !damage;
        const std::vector<uint32_t> byDamage = shownPixels(surface_);
        renderer_->redrawFrame();
        SDL_RenderFlush(sdl_);
        EXPECT_TRUE(byDamage == shownPixels(surface_)) << "a damaged frame differs from a whole redraw";
        return rects;
    }
    static int64_t area(const std::vector<SDL_Rect>& rects) {
        int64_t a = 0;
        for (const SDL_Rect& r : rects) a += static_cast<int64_t>(r.w) * r.h;
        return a;
    }
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<kel::sdl::SceneRenderer> renderer_;
    kel::Scene* scene_ = nullptr;
    bool whole_ = false;
};

TEST_F(DamageRectangles, TwoThingsMovingApartStayTwoSmallRectangles) {
    kel::Sprite* a = add("damage_square.png", 100, 900);
    kel::Sprite* b = add("damage_square.png", 660, 120);
    draw();
    draw();  // the backdrop's copy at its size is made on its second frame
    // Each square is 16 x 16 pixels; it moves 3 pixels, so its old and new
    // places (and two pixels of slack round them) make one rectangle of
    // 23 x 23, far from the other one.
    for (int step = 0; step < 3; ++step) {
        a->setPosition(a->position().x - 6, a->position().y + 6);
        b->setPosition(b->position().x + 6, b->position().y - 6);
        const std::vector<SDL_Rect> rects = draw();
        ASSERT_FALSE(whole_) << "step " << step << ": two small moves drew the whole frame";
        EXPECT_EQ(rects.size(), 2u) << "step " << step;
        EXPECT_LE(area(rects), 2 * 24 * 24) << "step " << step << ": more than the two squares' places redrawn";
    }
}

TEST_F(DamageRectangles, ATurningRoundPictureRedrawsItsDiscNotItsTurnedSquare) {
    // 64 texels drawn 32 pixels wide: its square turned 45 degrees spans
    // 45 x 45 pixels, the disc in it only 32 x 32 (38 x 38 with the slack).
    kel::Sprite* disc = add("damage_disc.png", 384, 512);
    disc->setRotation(40);
    draw();
    draw();
    for (float turn : {45.0f, 50.0f, 95.0f}) {
        disc->setRotation(turn);
        const std::vector<SDL_Rect> rects = draw();
        ASSERT_FALSE(whole_) << turn;
        EXPECT_LE(area(rects), 40 * 40) << turn << " degrees: the turned square's corners were redrawn";
    }
}

TEST_F(DamageRectangles, AStillPictureUnderAMovingOneIsRedrawnOnlyWhereItWasCovered) {
    // A big picture in the middle, a small one crossing its corner: the
    // rectangle stays the small one's, the big one is drawn clipped to it.
    kel::Sprite* big = add("damage_square.png", 384, 512);
    big->setScale(8);  // 256 x 256 design points, 128 x 128 pixels
    kel::Sprite* small = add("damage_disc.png", 250, 640);
    small->setScale(0.5f);
    draw();
    draw();  // the copies at their sizes are made on their second frame
    for (int step = 0; step < 3; ++step) {
        small->setPosition(small->position().x + 4, small->position().y - 4);
        const std::vector<SDL_Rect> rects = draw();
        ASSERT_FALSE(whole_) << step;
        EXPECT_LE(area(rects), 22 * 22) << "step " << step << ": the still picture under it was redrawn whole";
    }
}

}  // namespace
