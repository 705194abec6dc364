#pragma once
// Runs a launched game loop in the page: one loop frame per animation frame
// while the page is in the foreground, and the entry points page.js calls
// for input, the page's visibility and (tests) manual frames.
#include "platform/game_loop.h"
#include "platform/web/web_platform.h"

namespace kel::web {

// Both live as long as the page. Call after loop.launch().
void runInPage(GameLoop& loop, WebPlatform& platform);
bool runningInPage();

}  // namespace kel::web
