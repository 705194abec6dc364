#pragma once
// Runs a launched game loop in the page: one loop frame per animation frame
// while the page is in the foreground, and the entry points page.js calls
// for input and the page's visibility.
#include "platform/game_loop.h"
#include "platform/web/web_platform.h"

namespace kel::web {

// Both live as long as the page. Call after loop.launch().
void runInPage(GameLoop& loop, WebPlatform& platform);
bool runningInPage();
// A frame of the launched game was drawn (marks the first one for the page).
void frameShown();
// The running loop and its platform (null before the launch), and whether
// animation frames are being asked for: what the test build's hooks look at.
GameLoop* pageLoop();
WebPlatform* pagePlatform();
bool framesRunning();

}  // namespace kel::web
