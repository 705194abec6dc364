#pragma once
// The application delegate: start-up, background and foreground.
#include <functional>
#include <memory>

#include "engine/director.h"

namespace kelmora {

class AppDelegate : public kel::Application {
public:
    // Context attributes the host's GL surface is created with.
    struct ContextAttrs {
        int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
    };
    static ContextAttrs contextAttrs();

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // For QA and tests: start-up runs this scene instead of the title screen.
    using SceneFactory = std::function<std::unique_ptr<kel::Scene>()>;
    void setFirstSceneOverride(SceneFactory factory) { firstScene_ = std::move(factory); }

private:
    SceneFactory firstScene_;
};

// Called by the host once when it loads the native library (Android passes
// its JNIEnv, which start-up does not need). Creates the launch's single
// delegate, with the launch's state (game/core/game_launch.h), held by the
// engine context until its shutdown(); a later call in the same launch
// returns the same delegate, one after the shutdown a new one.
AppDelegate* nativeEntry(void* javaEnv);
// The launch's delegate (null: no launch under way).
AppDelegate* application();

}  // namespace kelmora
