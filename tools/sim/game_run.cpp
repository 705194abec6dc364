/*
 * Launches the game on the headless platform and feeds it frames and input by hand. The
 * constructor sets the asset root, random seed and store before `nativeEntry` is called, then
 * builds the loop and launches it. From there `frame` steps the clock, and touches, keys and focus
 * changes go straight to the loop between frames.
 */
#include "sim/game_run.h"

#include "game/app/app_delegate.h"
#include "game/app/screen_registry.h"
#include "engine/assets.h"
#include "engine/engine_context.h"
#include "engine/random.h"
#include "platform/files/file_device_store.h"
#include "testing/script_player.h"

namespace kelmora::sim {

GameRun::GameRun(const Options& options, std::ostream& traceOut)
    : platform_(traceOut, {options.surfaceWidth, options.surfaceHeight}) {
    kel::setAssetRoot(options.assets);
    kel::seedAllRandom(options.seed);
    platform_.setGrownUpPresent(options.grownUp);
    if (!options.dataFolder.empty()) {
        store_ = std::make_unique<kel::files::FileDeviceStore>(options.dataFolder);
        // The platform gets a plain pointer and `store_` keeps ownership; with an empty folder
        // neither is set.
        platform_.setDeviceStore(store_.get());
    }
    AppDelegate* app = nativeEntry(nullptr);
    startOnScreen(*app, options.firstScene);
    loop_ = std::make_unique<kel::GameLoop>(platform_, *app);
    loop_->launch();
}

GameRun::~GameRun() {
    // The scenes go while the trace still listens, as they always have.
    kel::EngineContext::get().shutdown();
}

void GameRun::frame() {
    // The clock steps first, so the loop gets the time of the frame it is about to show.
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
