#include "sim/sim.h"

#include <algorithm>

#include "app/AppDelegate.h"
#include "app/host_services.h"
#include "app/screen_registry.h"
#include "engine/assets.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/random.h"
#include "platform/headless/headless_platform.h"
#include "sim/dump.h"
#include "sim/script.h"

namespace kelmora::sim {
namespace {
ShotFunction g_shot;

// The host activity of the runner: every request goes to the trace.
class RecordedHost : public HostServices {
public:
    explicit RecordedHost(kel::headless::Trace& trace) : trace_(trace) {}
    void call(const char* method) override { trace_.write("host", {{"method", method}}); }

private:
    kel::headless::Trace& trace_;
};
}  // namespace

void setShotFunction(ShotFunction fn) { g_shot = std::move(fn); }

int run(const Options& options, std::istream& scriptIn, std::ostream& traceOut, std::ostream& errors) {
    std::optional<ScriptError> error;
    auto script = parseScript(scriptIn, error);
    if (error) {
        errors << "kelmora-sim: script line " << error->line << ": " << error->message << "\n";
        return 2;
    }
    if (!options.firstScene.empty()) {
        auto names = screenNames();
        if (std::find(names.begin(), names.end(), options.firstScene) == names.end()) {
            errors << "kelmora-sim: --scene: no screen named '" << options.firstScene << "'\n";
            return 2;
        }
    }

    kel::setAssetRoot(options.assets);
    kel::seedAllRandom(options.seed);
    kel::headless::HeadlessPlatform platform(traceOut);
    RecordedHost host(platform.trace());
    setHostServices(&host);

    AppDelegate* app = nativeEntry(nullptr);
    if (!options.firstScene.empty()) {
        std::string name = options.firstScene;
        app->setFirstSceneOverride([name] { return createScreenByName(name); });
    }
    app->initGLContextAttrs();
    app->applicationDidFinishLaunching();

    auto& input = kel::EventDispatcher::instance();
    int status = 0;
    for (const Command& c : script) {
        switch (c.op) {
            case Op::Wait:
            case Op::Frames:
                for (long long i = 0; i < c.frames; ++i) platform.advanceFrame();
                break;
            case Op::Down: input.touchBegan({c.x, c.y}); break;
            case Op::Move: input.touchMoved({c.x, c.y}); break;
            case Op::Up: input.touchEnded({c.x, c.y}); break;
            case Op::KeyBack: input.keyReleased(kel::kKeyBack); break;
            case Op::Background: app->applicationDidEnterBackground(); break;
            case Op::Foreground: app->applicationWillEnterForeground(); break;
            case Op::Dump:
                if (auto* scene = kel::Director::instance().runningScene())
                    platform.trace().write("dump", dumpScene(*scene));
                break;
            case Op::Shot: {
                std::string why = "this build has no renderer";
                if (!g_shot || !g_shot(c.file, why)) {
                    errors << "kelmora-sim: script line " << c.line << ": shot failed: " << why << "\n";
                    status = 2;
                }
                break;
            }
        }
        if (status) break;
    }
    traceOut.flush();
    setHostServices(nullptr);
    kel::Director::instance().reset();
    kel::EventDispatcher::instance().reset();
    return status;
}

}  // namespace kelmora::sim
