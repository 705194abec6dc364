// A window on the software renderer redraws only what moved. What it shows
// must be what a whole redraw shows, on every frame of the real playthroughs
// (the title left to rock and spin, each surgery played through): each frame
// is drawn by damage first and compared with the same frame drawn whole.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "engine/director.h"
#include "platform/sdl_render/scene_renderer.h"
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

}  // namespace
