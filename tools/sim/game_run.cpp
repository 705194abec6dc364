#include "sim/game_run.h"

#include "app/AppDelegate.h"
#include "app/screen_registry.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/random.h"
#include "sim/script_player.h"

namespace kelmora::sim {

GameRun::GameRun(const Options& options, std::ostream& traceOut) : platform_(traceOut) {
    kel::setAssetRoot(options.assets);
    kel::seedAllRandom(options.seed);
    AppDelegate* app = nativeEntry(nullptr);
    if (!options.firstScene.empty()) {
        std::string name = options.firstScene;
        app->setFirstSceneOverride([name] { return createScreenByName(name); });
    } else {
        app->setFirstSceneOverride(nullptr);
    }
    loop_ = std::make_unique<kel::GameLoop>(platform_, *app);
    loop_->launch();
}

GameRun::~GameRun() {
    // The scenes go while the trace still listens, as they always have.
    kel::Director::instance().reset();
    kel::EventDispatcher::instance().reset();
    // A later run in the same process (the browser's test hook plays several
    // in one page) starts as a fresh launch does: effect ids from 1 and every
    // asset problem logged again.
    kel::Audio::instance().reset();
    kel::forgetReportedAssetProblems();
}

void GameRun::frame() {
    platform_.advanceFrame();
    loop_->frame(platform_.now());
}

void GameRun::frames(long long n) {
    for (long long i = 0; i < n; ++i) frame();
}

void GameRun::down(float x, float y) { touchAt(*loop_, kel::InputType::TouchBegan, x, y); }
void GameRun::move(float x, float y) { touchAt(*loop_, kel::InputType::TouchMoved, x, y); }
void GameRun::up(float x, float y) { touchAt(*loop_, kel::InputType::TouchEnded, x, y); }
void GameRun::backKey() { loop_->handle(kel::InputEvent::of(kel::InputType::BackKey)); }
void GameRun::background() { loop_->handle(kel::InputEvent::of(kel::InputType::FocusLost)); }
void GameRun::foreground() { loop_->handle(kel::InputEvent::of(kel::InputType::FocusRegained)); }

}  // namespace kelmora::sim
