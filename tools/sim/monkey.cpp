#include "sim/monkey.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/draw_list.h"
#include "engine/events.h"
#include "engine/layer.h"
#include "sim/game_run.h"

extern "C" void __sanitizer_set_death_callback(void (*)(void)) __attribute__((weak));

namespace kelmora::sim {
namespace {
// No lock of the game is longer than the title's 2.3 s or a lamp press and
// its fade (2.5 s); anything past this is input held off by mistake.
constexpr double kMaxInputOff = 5.0;
// Leave a surgery after this long so that every screen gets its turn.
constexpr double kMaxSceneTime = 120.0;

char g_where[256] = "monkey: crashed before the first event\n";

void sayWhere() {
    ssize_t ignored = write(2, g_where, std::strlen(g_where));
    (void)ignored;
}

void onFatalSignal(int sig) {
    sayWhere();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

struct Target {
    std::string name;
    std::string parent;
    float x, y, w, h;
    int opacity;
};

// Visible, named nodes of the running scene, with their boxes on screen.
std::vector<Target> targets() {
    std::vector<Target> out;
    kel::Scene* scene = kel::Director::instance().runningScene();
    if (!scene) return out;
    kel::forEachInDrawOrder(scene, [&](const kel::Node* n) {
        if (n->name().empty() || !n->parent() || !n->isVisibleInTree()) return;
        kel::Rect w = n->parent()->nodeToWorldTransform().applyToRect(n->boundingBox());
        if (w.maxX() < 0 || w.minX() > 768 || w.maxY() < 0 || w.minY() > 1024 || w.size.width > 1000) return;
        out.push_back({n->name(), n->parent()->name(), w.origin.x, w.origin.y, w.size.width, w.size.height, n->opacity()});
    });
    return out;
}

class Monkey {
public:
    Monkey(GameRun& game, uint64_t seed) : game_(game), rng_(seed * 0x9E3779B97F4A7C15ull + 7) {}

    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool chance(double p) { return uniform(0, 1) < p; }

    // Advances frames, watching the input switch. False if it stayed off too long.
    bool frames(long long n) {
        for (long long i = 0; i < n; ++i) {
            game_.frames(1);
            if (game_.inBackground()) continue;
            offFor_ = kel::EventDispatcher::instance().isEnabled() ? 0 : offFor_ + 1.0 / 60.0;
            if (offFor_ > kMaxInputOff) return false;
            kel::Scene* s = kel::Director::instance().runningScene();
            if (s != scene_) {
                scene_ = s;
                sceneTime_ = 0;
                if (s) visited_[s->layerName()]++;
            }
            sceneTime_ += 1.0 / 60.0;
        }
        return true;
    }

    // Somewhere worth touching: a node of the scene (with a jitter that
    // covers the screens' hit offsets), or anywhere at all.
    std::pair<float, float> point(const std::vector<Target>& ts, const char* prefer = nullptr) {
        if (!ts.empty() && chance(0.8)) {
            std::vector<const Target*> pool;
            if (prefer)
                for (auto& t : ts)
                    if (t.name.find(prefer) != std::string::npos) pool.push_back(&t);
            if (pool.empty())
                for (auto& t : ts) pool.push_back(&t);
            const Target& t = *pool[static_cast<size_t>(pick(static_cast<int>(pool.size())))];
            return {static_cast<float>(t.x + t.w / 2 + uniform(-0.3, 0.3) * t.w),
                    static_cast<float>(t.y + t.h / 2 - uniform(0, 50))};
        }
        return {static_cast<float>(uniform(0, 768)), static_cast<float>(uniform(0, 1024))};
    }

    // Plays the surgery's next step on purpose: picks the offered tool up,
    // learns where its probe follows the finger, and brings the probe to
    // the pointer (or a visible marker), rubbing a little; or presses the
    // pointer when the step wants a press. Random touches alone almost
    // never reach the close-ups.
    bool helpSurgery(const std::vector<Target>& ts) {
        kel::Scene* s = kel::Director::instance().runningScene();
        if (!s || s->children().empty()) return frames(1);
        kel::Node* layer = s->children().front().get();
        const Target* icon = nullptr;
        const Target* hint = nullptr;
        std::vector<const Target*> markers;
        for (auto& t : ts) {
            if (t.parent == "toolPanel" && t.opacity == 255) icon = &t;
            if (t.name == "hintSprite") hint = &t;
            if (t.name.rfind("spotHints", 0) == 0 || t.name == "lampSprite") markers.push_back(&t);
        }
        auto squeezed = [&](float layerY) {
            return 512 + (layerY - 512) * layer->scaleY();
        };
        if (!icon) {  // a press step: the pointer marks what to press
            const Target* at = hint && chance(0.8) ? hint : (markers.empty() ? nullptr : markers[pick(static_cast<int>(markers.size()))]);
            if (!at) return frames(1 + pick(20));
            float x = at->x + at->w / 2, y = at->y + at->h / 2;
            game_.down(x, y);
            if (!frames(1)) return false;
            game_.up(x, y);
            return frames(10 + pick(60));
        }
        // The icon is tested 44 above the layer point, taken as a screen point.
        float ix = icon->x + icon->w / 2, iy = squeezed(icon->y + icon->h / 2 - 44);
        game_.down(ix, iy);
        if (!frames(1)) return false;
        kel::Vec2 probe0 = probePosition(layer);
        game_.move(300, 600);
        if (!frames(1)) return false;
        kel::Vec2 probe1 = probePosition(layer);
        kel::Vec2 offset = probe1 - kel::Vec2{300, 600};
        if (probe0 == probe1) offset = {0, 0};
        std::vector<kel::Vec2> goals;
        for (auto& t : targets())
            if (t.name.rfind("spotHints", 0) == 0) goals.push_back(layerPointOf(layer, t));
        if (hint) goals.push_back(layerPointOf(layer, *hint));
        kel::Node* marker = findChild(layer, "targetMarker");
        if (marker) goals.push_back(marker->parent()->convertToWorldSpace(marker->position()) * 1.0f);
        if (marker) goals.back() = layer->convertToNodeSpace(goals.back());
        for (kel::Vec2 g : goals) {
            for (int i = 0; i < 3 + pick(60); ++i) {
                game_.move(g.x - offset.x + static_cast<float>(i % 2), g.y - offset.y);
                if (!frames(chance(0.8) ? 0 : 1)) return false;
            }
        }
        game_.up(300, 600);
        return frames(30 + pick(120));
    }

    static kel::Node* findChild(kel::Node* n, const std::string& name) {
        if (n->name() == name) return n;
        for (auto& c : n->children())
            if (auto* f = findChild(c.get(), name)) return f;
        return nullptr;
    }
    // The held tool's probe, in the surgery layer's space (where the move
    // handlers place it: the finger plus an offset).
    static kel::Vec2 probePosition(kel::Node* layer) {
        kel::Node* probe = findChild(layer, "toolProbe");
        if (!probe || !probe->parent()) return {};
        return layer->convertToNodeSpace(probe->parent()->convertToWorldSpace(probe->position()));
    }
    static kel::Vec2 layerPointOf(kel::Node* layer, const Target& t) {
        return layer->convertToNodeSpace({t.x + t.w / 2, t.y + t.h / 2});
    }

    bool event() {
        auto ts = targets();
        std::string scene = scene_ ? scene_->layerName() : "";
        bool inSurgery = scene.find("Surgery") != std::string::npos;
        if (inSurgery && chance(0.5)) return helpSurgery(ts);
        // Steering: the selection screen mostly picks a surgery, and a
        // surgery that has had its turn is left with the back key.
        const char* prefer = nullptr;
        if (scene == "Level_Screen" && chance(0.7)) prefer = "SurgeryIcon";
        if (scene == "Main_Screen" && chance(0.5)) prefer = "playButton";
        if (scene.find("Surgery") != std::string::npos && sceneTime_ > kMaxSceneTime && chance(0.3)) {
            game_.backKey();
            return frames(1 + pick(30));
        }
        double r = uniform(0, 1);
        if (r < 0.40) {  // tap
            auto [x, y] = point(ts, prefer);
            game_.down(x, y);
            if (!frames(pick(4))) return false;
            game_.up(x, y);
        } else if (r < 0.75) {  // drag, mostly from a tool icon onto the patient
            auto [x0, y0] = point(ts, chance(0.7) ? "Icon" : prefer);
            auto [x1, y1] = point(ts);
            int steps = 2 + pick(30);
            game_.down(x0, y0);
            for (int i = 1; i <= steps; ++i) {
                float k = static_cast<float>(i) / static_cast<float>(steps);
                game_.move(x0 + (x1 - x0) * k + static_cast<float>(uniform(-20, 20)),
                           y0 + (y1 - y0) * k + static_cast<float>(uniform(-20, 20)));
                if (!frames(pick(3))) return false;
            }
            if (chance(0.9)) game_.up(x1, y1);
        } else if (r < 0.85) {  // long press
            auto [x, y] = point(ts, prefer);
            game_.down(x, y);
            if (!frames(30 + pick(150))) return false;
            game_.up(x, y);
        } else if (r < 0.93) {
            // Rarely inside a surgery, so that a surgery can be played far
            // enough to reach its close-up.
            if (!inSurgery || chance(0.1)) game_.backKey();
        } else if (r < 0.96) {
            game_.background();
            if (!frames(1 + pick(120))) return false;
            game_.foreground();
        }
        // Between events: mostly a few frames, sometimes long enough for a
        // sequence or a transition to finish.
        return frames(chance(0.85) ? 1 + pick(12) : 30 + pick(240));
    }

    const std::map<std::string, int>& visited() const { return visited_; }
    double offFor() const { return offFor_; }

private:
    GameRun& game_;
    std::mt19937_64 rng_;
    double offFor_ = 0;
    double sceneTime_ = 0;
    kel::Scene* scene_ = nullptr;
    std::map<std::string, int> visited_;
};
}  // namespace

int runMonkey(const Options& options, long long events, std::ostream& trace, std::ostream& report) {
    if (!checkFirstScene(options, report)) return 2;
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(sayWhere);
    std::signal(SIGSEGV, onFatalSignal);
    std::signal(SIGABRT, onFatalSignal);
    std::signal(SIGFPE, onFatalSignal);

    GameRun game(options, trace);
    Monkey monkey(game, options.seed);
    const unsigned long long seed = options.seed;
    for (long long i = 1; i <= events; ++i) {
        std::snprintf(g_where, sizeof g_where,
                      "monkey: stopped at event %lld of %lld (seed %llu); replay: kelmora-sim --monkey %lld --seed %llu\n",
                      i, events, seed, events, seed);
        if (!monkey.event()) {
            report << "monkey: input held off for more than " << kMaxInputOff << " s at event " << i << " of " << events
                   << " (seed " << seed << ", game time " << game.now() << " s); replay: kelmora-sim --monkey "
                   << events << " --seed " << seed << "\n";
            return 1;
        }
    }
    report << "monkey: " << events << " events, seed " << seed << ", " << game.now() << " s of game time; screens:";
    for (auto& [name, n] : monkey.visited()) report << " " << name << " x" << n;
    report << "\n";
    std::snprintf(g_where, sizeof g_where, "monkey: stopped after the last event (seed %llu)\n", seed);
    return 0;
}

}  // namespace kelmora::sim
