// Every bar figure in one run, each against a baseline measured in the same
// run that the code could lose to:
//   particles    the engine's update of the busiest face frame  vs  the same
//                effects stepped with the first version's math (bar: 0.4 x)
//   floor        the same update  vs  a bare loop that emits, ages and
//                moves the very same particles (bar: 1.15 x)
//   frame        the face stress scene (every effect alive at once, endless:
//                a synthetic case no playthrough reaches) in the software renderer at the
//                window's size  vs  a vectorised blend of as many pixels and
//                the memory bandwidth (the ratio is printed; bar: 10 ms)
//   transitions  a frame mid-transition  vs  normal frames of the scenes it
//                shows (bar: 2 x)
//   runner       game seconds per wall second over long runs (bar: 500)
//   memory       peak through every surgery  vs  1.5 x the largest scene's
//                decoded images + 40 MiB
#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "game/core/game_state.h"
#include "game/app/screen_registry.h"
#include "bench_scenes.h"
#include "particle_floor.h"
#include "particle_reference.h"
#include "sim/sim.h"

namespace {
using bench::medianMs;

const char* verdict(bool ok) { return ok ? "ok" : "OVER THE BAR"; }

size_t maxRssKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<size_t>(u.ru_maxrss);
}

size_t decodedBytesOf(const std::string& screen) {
    kel::Director::instance().reset();
    kel::ImageCache::instance().clear();
    auto scene = kelmora::createScreenByName(screen);
    size_t bytes = 0;
    for (auto& f : kel::ImageCache::instance().names()) {
        if (!kel::assetExists(f)) continue;
        auto data = kel::readAsset(f);
        kel::Image img;
        if (data && kel::decodeImage(data->data(), data->size(), img)) bytes += img.rgba.size();
    }
    scene.reset();
    kel::ImageCache::instance().clear();
    return bytes;
}

// The scene sequence of a full playthrough of all three surgeries with every
// transition, drawn in a window-sized software canvas. First thing in the
// process, so that its peak is the playthrough's.
void memory() {
    size_t before = maxRssKiB();
    struct Step {
        const char* screen;
        kel::Transition t;
    };
    const Step path[] = {{"Main_Screen", kel::Transition::None},       {"Level_Screen", kel::Transition::RadialCW},
                         {"Face_SurgeryView", kel::Transition::PageTurn}, {"Level_Screen", kel::Transition::RadialCW},
                         {"Eye_SurgeryView", kel::Transition::RadialCW},  {"Eye_SurgeryView_ZOOM", kel::Transition::Fade},
                         {"Level_Screen", kel::Transition::RadialCW},     {"Lips_SurgeryView", kel::Transition::MoveInR},
                         {"Lips_SurgeryView_ZOOM", kel::Transition::Fade}, {"Level_Screen", kel::Transition::RadialCW},
                         {"Main_Screen", kel::Transition::Fade}};
    {
        bench::Canvas canvas(bench::kWindowW, bench::kWindowH);
        for (const Step& s : path) {
            auto scene = kelmora::createScreenByName(s.screen);
            auto* layer = scene->children().front().get();
            for (int i = 0; i < 5; ++i) layer->addChild(kel::ParticleSystem::create("yanhua.plist"), 100);
            if (!kel::Director::instance().runningScene()) kel::Director::instance().runWithScene(std::move(scene));
            else kel::Director::instance().replaceScene(std::move(scene), s.t, 1.0f);
            kel::Director::instance().applyPendingSceneChange();
            for (int f = 0; f < 150; ++f) {
                bench::tick(1);
                if (f % 10 == 0) canvas.frame();
            }
        }
        kel::Director::instance().reset();
    }
    double peak = static_cast<double>(maxRssKiB()) / 1024;
    size_t largest = 0;
    std::string largestName;
    for (const char* s : bench::kScreens)
        if (size_t b = decodedBytesOf(s); b > largest) largest = b, largestName = s;
    double largestMiB = static_cast<double>(largest) / (1 << 20), bar = 1.5 * largestMiB + 40;
    std::printf("memory       peak %.1f MiB (%.1f MiB before the playthrough); bar 1.5 x %.1f MiB (%s) + 40 = %.1f MiB"
                "; ratio %.2f  %s\n",
                peak, static_cast<double>(before) / 1024, largestMiB, largestName.c_str(), bar, peak / bar,
                verdict(peak <= bar));
}

void particles() {
    kel::Layer* layer = bench::runBusiest("Face_SurgeryView");
    std::vector<kel::ParticleSystem*> systems;
    std::vector<bench::ReferenceParticles> references;
    for (auto& c : layer->children())
        if (auto* p = dynamic_cast<kel::ParticleSystem*>(c.get())) {
            systems.push_back(p);
            references.emplace_back(p->config(), 1 + references.size());
        }
    const float dt = 1.0f / 60;
    for (int f = 0; f < 150; ++f)
        for (auto& r : references) r.update(dt);
    size_t engineCount = bench::particleCount(layer), referenceCount = 0;
    for (auto& r : references) referenceCount += r.size();
    // A hundred frames per sample (single updates are a few microseconds),
    // the engine's and the reference's samples taken in turn.
    const bench::Alternation t = bench::alternate(
        [&] {
            for (int f = 0; f < 100; ++f)
                for (auto* p : systems) p->update(dt);
        },
        [&] {
            for (int f = 0; f < 100; ++f)
                for (auto& r : references) r.update(dt);
        },
        31);
    std::printf("particles    engine %.2f us, first-version math %.2f us a frame (%zu / %zu particles, %zu effects)"
                "; ratio %.2f (median of pairs), bar 0.40  %s\n",
                t.aMs * 10, t.bMs * 10, engineCount, referenceCount, systems.size(), t.ratio, verdict(t.ratio <= 0.4));
    kel::Director::instance().reset();
}

// The engine's update of the busiest face frame against the bare loop that
// does the same work (bench/particle_floor.h): started beside the engine's
// effects before their first frame and stepped with them, it emits, ages
// and moves the very same particles, which is checked before and after the
// timing. The bar, 1.15 x, leaves the engine its structure (a virtual
// update per effect through the node tree, the bookkeeping of effects that
// finish) and little more: measured here the engine runs at 1.07 to 1.14 of
// the floor (the higher figures on a loaded machine), a second pass over
// the particles puts it at 1.18 and a type-erased call per particle at 1.25.
void particleFloor() {
    kel::Layer* layer = bench::startBusiest("Face_SurgeryView");
    std::vector<kel::ParticleSystem*> systems;
    bench::ParticleFloor floor(kel::Random::particles());
    for (auto& c : layer->children())
        if (auto* p = dynamic_cast<kel::ParticleSystem*>(c.get())) {
            systems.push_back(p);
            floor.add(p->config());
        }
    const float dt = 1.0f / 60;
    for (int f = 0; f < 150; ++f) {
        bench::tick(1);
        floor.step(dt);
    }
    const bool sameBefore = floor.sameAs(systems);
    // A hundred frames a sample (about 0.8 ms), engine and floor in turn.
    const bench::Alternation t = bench::alternate(
        [&] {
            for (int f = 0; f < 100; ++f)
                for (auto* p : systems) p->update(dt);
        },
        [&] {
            for (int f = 0; f < 100; ++f) floor.step(dt);
        },
        61);
    const bool same = sameBefore && floor.sameAs(systems);
    std::printf("particles    engine %.2f us, a bare loop doing the same work %.2f us a frame (%zu particles, %zu "
                "effects, %s); ratio %.2f (median of pairs), bar 1.15  %s\n",
                t.aMs * 10, t.bMs * 10, bench::particleCount(layer), systems.size(),
                same ? "the same particles bit for bit" : "NOT THE SAME PARTICLES", t.ratio,
                verdict(same && t.ratio <= 1.15));
    kel::Director::instance().reset();
}

void frame() {
    bench::runBusiest("Face_SurgeryView");
    bench::Canvas canvas(bench::kWindowW, bench::kWindowH);
    double ms = medianMs([&] { canvas.frame(); }, 41);
    const auto& stats = canvas.renderer->stats();
    bench::BlendFloor floor = bench::blendFloor(stats.blendedPixels);
    std::printf("frame        face stress scene (synthetic: every effect endless, %zu particles) %.2f ms at %d x %d "
                "(software renderer, %d quads, %.2f screens of pixels); bar 10 ms  %s\n",
                bench::particleCount(kel::Director::instance().runningScene()), ms, bench::kWindowW, bench::kWindowH,
                stats.quads,
                stats.blendedPixels / (bench::kWindowW * bench::kWindowH), verdict(ms <= 10));
    std::printf("             floor: vectorised blend %.2f ms, memory traffic %.2f ms (%.1f GiB/s); frame / blend "
                "floor %.1f, frame / traffic %.1f\n",
                floor.blendMs, floor.bandwidthMs, floor.gibPerSecond, ms / floor.blendMs, ms / floor.bandwidthMs);
    kel::Director::instance().reset();
}

// A frame held part-way through each transition from the busy selection
// screen into the busy face scene, against normal frames of the scenes that
// frame shows, drawn in the same canvas.
void transitions() {
    struct Case {
        const char* name;
        kel::Transition type;
        float at;  // how far into the one-second transition
        bool showsOld, showsNew;
    } cases[] = {
        {"fade (old scene, half dark)", kel::Transition::Fade, 0.25f, true, false},
        {"fade (black)", kel::Transition::Fade, 0.5f, false, false},
        {"radial_cw", kel::Transition::RadialCW, 0.5f, true, true},
        {"page_turn", kel::Transition::PageTurn, 0.5f, true, true},
        {"move_in_r", kel::Transition::MoveInR, 0.5f, true, true},
    };
    for (const Case& c : cases) {
        bench::runBusiest("Level_Screen");
        // The incoming face scene, as busy as the timed one.
        auto face = kelmora::createScreenByName("Face_SurgeryView");
        auto* layer = face->children().front().get();
        for (int i = 0; i < 5; ++i) layer->addChild(bench::endless("yanhua.plist"), 100)->setPosition(200 + 90 * i, 500);
        for (int i = 0; i < 12; ++i)
            layer->addChild(bench::endless("Tool_Completion.plist"), 1000)->setPosition(250 + 20 * i, 450 + 25 * (i % 4));
        bench::Canvas canvas(bench::kWindowW, bench::kWindowH);
        canvas.frame();
        kel::Director::instance().replaceScene(std::move(face), c.type, 1.0f);
        kel::Director::instance().applyPendingSceneChange();
        kel::Director::instance().tick(0);  // the change starts at the end of a frame
        kel::Director::instance().tick(c.at);
        const kel::TransitionState& t = kel::Director::instance().transition();
        double during = medianMs([&] { canvas.frame(); }, 41);
        auto normal = [&](const kel::Scene* s) {
            return medianMs(
                [&] {
                    SDL_SetRenderDrawColor(canvas.sdl, 0, 0, 0, 255);
                    SDL_RenderClear(canvas.sdl);
                    canvas.renderer->drawTree(s);
                    SDL_RenderFlush(canvas.sdl);
                },
                41);
        };
        double content = (c.showsOld ? normal(t.outgoing) : 0) + (c.showsNew ? normal(t.incoming) : 0);
        if (!c.showsOld && !c.showsNew) content = normal(nullptr);  // a cleared frame
        std::printf("transition   %-28s %6.2f ms vs %6.2f ms of the same content; ratio %.2f, bar 2  %s\n", c.name,
                    during, content, during / content, verdict(during / content <= 2));
        kel::Director::instance().reset();
    }
}

// The runner as the tests use it, on long scripts: start-up is a small part.
void runner() {
    double gameSeconds = 0, wallSeconds = 0;
    for (const char* screen : {"Main_Screen", "Level_Screen", "Face_SurgeryView", "Eye_SurgeryView", "Lips_SurgeryView"}) {
        kelmora::sim::Options o;
        o.assets = KELMORA_PACK;
        o.firstScene = screen;
        std::istringstream script("wait 120\n");
        std::ostringstream trace, errors;
        auto t0 = std::chrono::steady_clock::now();
        kelmora::sim::run(o, script, trace, errors);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        gameSeconds += 120;
    }
    double rate = gameSeconds / wallSeconds;
    std::printf("runner       %.0f game seconds in %.2f wall seconds: %.0f game seconds a second; bar 500  %s\n",
                gameSeconds, wallSeconds, rate, verdict(rate >= 500));
}

}  // namespace

// bars_bench [SECTION...]: all sections, or only those named.
int main(int argc, char** argv) {
    kel::setAssetRoot(KELMORA_PACK);
    kel::setLogSink([](const std::string&) {});
    kelmora::gameState().isiphone5 = true;
    kelmora::gameState().i5_height = 66;
    const std::pair<const char*, void (*)()> sections[] = {
        {"memory", memory},           {"particles", particles}, {"floor", particleFloor},
        {"frame", frame},             {"transitions", transitions}, {"runner", runner}};
    for (auto [name, run] : sections) {
        bool wanted = argc < 2;
        for (int i = 1; i < argc; ++i) wanted = wanted || std::string(argv[i]) == name;
        if (wanted) run();
    }
    return 0;
}
