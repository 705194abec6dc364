#include "sim/game_run.h"

#include "app/AppDelegate.h"
#include "app/host_services.h"
#include "app/screen_registry.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/random.h"
#include "platform/headless/headless_platform.h"
#include "sim/dump.h"

namespace kelmora::sim {

// The host activity of the runner: every request goes to the trace.
struct GameRun::Host : HostServices {
    explicit Host(kel::headless::Trace& t) : trace(t) {}
    void call(const char* method) override { trace.write("host", {{"method", method}}); }
    kel::headless::Trace& trace;
};

GameRun::GameRun(const Options& options, std::ostream& traceOut) {
    kel::setAssetRoot(options.assets);
    kel::seedAllRandom(options.seed);
    platform_ = std::make_unique<kel::headless::HeadlessPlatform>(traceOut);
    host_ = std::make_unique<Host>(platform_->trace());
    setHostServices(host_.get());

    app_ = nativeEntry(nullptr);
    if (!options.firstScene.empty()) {
        std::string name = options.firstScene;
        app_->setFirstSceneOverride([name] { return createScreenByName(name); });
    } else {
        app_->setFirstSceneOverride(nullptr);
    }
    app_->initGLContextAttrs();
    app_->applicationDidFinishLaunching();
}

GameRun::~GameRun() {
    setHostServices(nullptr);
    kel::Director::instance().reset();
    kel::EventDispatcher::instance().reset();
    // A later run in the same process (the browser's test hook plays several
    // in one page) starts as a fresh launch does: effect ids from 1 and every
    // asset problem logged again.
    kel::Audio::instance().reset();
    kel::forgetReportedAssetProblems();
}

void GameRun::frames(long long n) {
    for (long long i = 0; i < n; ++i) platform_->advanceFrame();
}

void GameRun::down(float x, float y) { kel::EventDispatcher::instance().touchBegan({x, y}); }
void GameRun::move(float x, float y) { kel::EventDispatcher::instance().touchMoved({x, y}); }
void GameRun::up(float x, float y) { kel::EventDispatcher::instance().touchEnded({x, y}); }
void GameRun::backKey() { kel::EventDispatcher::instance().keyReleased(kel::kKeyBack); }

void GameRun::background() {
    background_ = true;
    app_->applicationDidEnterBackground();
}

void GameRun::foreground() {
    background_ = false;
    app_->applicationWillEnterForeground();
}

void GameRun::dump() {
    if (auto* scene = kel::Director::instance().runningScene()) platform_->trace().write("dump", dumpScene(*scene));
}

double GameRun::now() const { return platform_->now(); }
kel::headless::Trace& GameRun::trace() { return platform_->trace(); }

}  // namespace kelmora::sim
