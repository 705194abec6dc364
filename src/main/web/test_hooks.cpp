// Hooks the browser tests call, besides real input.
//   kelmora_run_script  plays a runner script in this page with the runner's
//                       own script player and trace recorder, into a game
//                       loop on the browser backend (manual clock, one
//                       displayed frame of 1/60 s at a time), and returns the
//                       trace, to be compared line by line with kelmora-sim's.
//   kelmora_dump        the running scene's node tree, as the runner dumps it.
//   kelmora_step        on the manual clock (?frames=manual): n fixed steps.
//   kelmora_steps, kelmora_frames_running, kelmora_gl_objects
//                       what the loop has done, and the WebGL objects the
//                       page's GL layer still holds names for.
#include <GLES2/gl2.h>
#include <emscripten/emscripten.h>
#include <emscripten/heap.h>
#include <unistd.h>

#include <functional>

#include <algorithm>
#include <sstream>

#include "game/app/app_delegate.h"
#include "game/app/screen_registry.h"
#include "engine/director.h"
#include "engine/engine_context.h"
#include "engine/particles.h"
#include "engine/random.h"
#include "platform/game_loop.h"
#include "platform/headless/trace_recorder.h"
#include "platform/web/web_page.h"
#include "platform/web/web_platform.h"
#include "testing/dump.h"
#include "testing/script.h"
#include "testing/script_player.h"

namespace {
// The returned text stays valid until the next call.
const char* keep(std::string text) {
    static std::string kept;
    kept = std::move(text);
    return kept.c_str();
}

// After the script: what the benchmark does at the moment it ends on.
using AtEnd = std::function<void(kel::web::WebPlatform&, kel::GameLoop&)>;
// After each displayed frame of the script.
using AfterFrame = std::function<void()>;

std::string playScript(const std::string& text, uint64_t seed, const std::string& firstScene, AtEnd atEnd = {},
                       AfterFrame afterFrame = {}) {
    std::istringstream in(text);
    std::optional<kelmora::sim::ScriptError> bad;
    auto script = kelmora::sim::parseScript(in, bad);
    if (bad) return "error: script line " + std::to_string(bad->line) + ": " + bad->message;
    const auto names = kelmora::screenNames();
    if (!firstScene.empty() && std::find(names.begin(), names.end(), firstScene) == names.end())
        return "error: no screen named " + firstScene;

    std::ostringstream out;
    long long shown = 0;  // displayed frames: the trace's clock, as the runner's
    {
        kel::web::WebPlatform platform(/*manualClock=*/true);
        if (atEnd && !platform.createSurface({})) return "error: no WebGL";
        kel::headless::TraceRecorder recorder(out, [&] { return shown * kel::GameLoop::kStep; });
        platform.recordServicesWith(recorder.audio(), recorder.host());
        kel::seedAllRandom(seed);
        kelmora::AppDelegate* app = kelmora::nativeEntry(nullptr);
        kelmora::startOnScreen(*app, firstScene);
        kel::GameLoop loop(platform, *app);
        loop.launch();
        kelmora::sim::ScriptPlayer player(std::move(script), loop, recorder.trace());
        kelmora::sim::ScriptPlayer::Step step;
        while ((step = player.advance()) == kelmora::sim::ScriptPlayer::Step::ShowFrame) {
            ++shown;
            platform.advanceClock(kel::GameLoop::kStep);
            loop.frame(platform.nowSeconds());
            if (afterFrame) afterFrame();
        }
        if (step == kelmora::sim::ScriptPlayer::Step::Failed) return "error: " + player.error();
        if (atEnd) atEnd(platform, loop);
        // The scenes go while the trace still listens, as in the runner; the
        // game launched later in this page starts afresh.
        kel::EngineContext::get().shutdown();
    }
    return out.str();
}
}  // namespace

extern "C" {

// Returns the trace, or "error: ..." naming the bad line. Only before the
// game is launched in the page: a script run drives the same engine.
EMSCRIPTEN_KEEPALIVE const char* kelmora_run_script(const char* script, double seed, const char* firstScene) {
    if (kel::web::runningInPage()) return keep("error: the game is already running in this page");
    return keep(playScript(script ? script : "", static_cast<uint64_t>(seed), firstScene ? firstScene : ""));
}

// Plays the script, then draws the moment it ends on `frames` times with
// WebGL and returns the mean milliseconds per frame. A browser's glFinish
// does not wait for its GPU process; reading a pixel back does, so each
// frame is timed until it is really drawn.
EMSCRIPTEN_KEEPALIVE double kelmora_bench_frames(const char* script, const char* firstScene, int frames) {
    if (kel::web::runningInPage() || frames <= 0) return -1;
    double ms = -1;
    std::string result = playScript(script ? script : "", 1, firstScene ? firstScene : "",
                                    [&](kel::web::WebPlatform& platform, kel::GameLoop& loop) {
        const kel::ViewLayout& layout = loop.layout();
        unsigned char pixel[4];
        auto drawn = [&] { glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel); };
        platform.renderer()->drawFrame(layout);  // textures are made on the first frame
        drawn();
        const double start = emscripten_get_now();
        for (int i = 0; i < frames; ++i) {
            platform.renderer()->drawFrame(layout);
            drawn();
        }
        ms = (emscripten_get_now() - start) / frames;
    });
    return result.rfind("error:", 0) == 0 ? -1 : ms;
}

EMSCRIPTEN_KEEPALIVE int kelmora_frames_running() { return kel::web::framesRunning() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE double kelmora_steps() {
    kel::GameLoop* loop = kel::web::pageLoop();
    return loop ? static_cast<double>(loop->stepsRun()) : 0;
}

// n fixed steps, run as displayed frames of up to the loop's catch-up limit
// each, so a long wait draws a few frames instead of one per step; the steps
// themselves are the same.
EMSCRIPTEN_KEEPALIVE void kelmora_step(int n) {
    kel::GameLoop* loop = kel::web::pageLoop();
    kel::web::WebPlatform* platform = kel::web::pagePlatform();
    if (!loop || !platform->manualClock()) return;
    while (n > 0) {
        const int steps = n < kel::GameLoop::kMaxStepsPerFrame ? n : kel::GameLoop::kMaxStepsPerFrame;
        platform->advanceClock(steps * kel::GameLoop::kStep);
        if (loop->frame(platform->nowSeconds()).rendered) kel::web::frameShown();
        n -= steps;
    }
}

// Live names of one kind: 0 textures, 1 buffers, 2 programs, 3 shaders.
EM_JS(int, kelmora_gl_objects_of, (int kind), {
    const table = [GL.textures, GL.buffers, GL.programs, GL.shaders][kind];
    return table ? table.filter((x) => x).length : -1;
});
EMSCRIPTEN_KEEPALIVE int kelmora_gl_objects(int kind) { return kelmora_gl_objects_of(kind); }

// Live particles in the running scene, all systems together.
size_t liveParticles(const kel::Node& node) {
    size_t n = 0;
    if (auto* system = dynamic_cast<const kel::ParticleSystem*>(&node)) n += system->particles().size();
    for (const auto& child : node.children()) n += liveParticles(*child);
    return n;
}

// Plays the script and returns the live particles after each displayed
// frame, as a JSON list: the benchmark draws the frame with the most.
EMSCRIPTEN_KEEPALIVE const char* kelmora_particle_counts(const char* script, const char* firstScene) {
    if (kel::web::runningInPage()) return keep("error: the game is already running in this page");
    std::string counts = "[";
    std::string result = playScript(script ? script : "", 1, firstScene ? firstScene : "", {}, [&] {
        const kel::Scene* scene = kel::Director::instance().runningScene();
        if (counts.size() > 1) counts += ",";
        counts += std::to_string(scene ? liveParticles(*scene) : 0);
    });
    if (result.rfind("error:", 0) == 0) return keep(result);
    return keep(counts + "]");
}

// The memory the page's heap holds now, and the top of what the game has
// ever allocated in it (the heap only grows).
EMSCRIPTEN_KEEPALIVE double kelmora_heap_bytes() { return static_cast<double>(emscripten_get_heap_size()); }
EMSCRIPTEN_KEEPALIVE double kelmora_heap_top() { return static_cast<double>(reinterpret_cast<uintptr_t>(sbrk(0))); }

EMSCRIPTEN_KEEPALIVE const char* kelmora_dump() {
    const kel::Scene* scene = kel::Director::instance().runningScene();
    if (!scene) return keep("null");
    return keep(kelmora::sim::dumpScene(*scene).dump());
}

}  // extern "C"
