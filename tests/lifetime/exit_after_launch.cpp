// The end of the game as an Android host makes it: the game launched
// through the shared loop and showing its title, then exit() with the
// engine still standing. Nothing is torn down by hand, so the engine's own
// teardown at process exit must release the running scene while everything
// its nodes call is still there. Under AddressSanitizer any use of a freed
// object fails the run.
#include <cstdlib>
#include <iostream>

#include "game/app/app_delegate.h"
#include "engine/assets.h"
#include "engine/director.h"
#include "platform/game_loop.h"
#include "platform/template/template_platform.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: exit_after_launch PACK_DIR\n";
        return 2;
    }
    kel::setAssetRoot(argv[1]);
    // The template backend: no device at all, and it touches the engine in
    // the order a host does (audio and director before any input).
    static kel::templ::TemplatePlatform platform;
    kelmora::AppDelegate* app = kelmora::nativeEntry(nullptr);
    // Never deleted: exit() leaves the host's objects as they are.
    static auto* loop = new kel::GameLoop(platform, *app);
    loop->launch();
    double t = platform.nowSeconds();
    for (int i = 0; i < 150; ++i) loop->frame(t += kel::GameLoop::kStep);
    kel::Scene* scene = kel::Director::instance().runningScene();
    if (!scene || scene->layerName() != "Main_Screen" || loop->stepsRun() < 140) {
        std::cerr << "exit_after_launch: the title screen is not running after launch\n";
        return 1;
    }
    std::exit(0);
}
