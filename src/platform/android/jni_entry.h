#pragma once
// The native side of org.kelmora.game.NativeBridge: one game per process,
// which outlives the activities that show it (an activity the system made
// again finds the game where it was).
#if KELMORA_JAVA_HOST
#include "platform/game_loop.h"

namespace kelmora::android {

// The running game's loop, null before the first frame; the loop's thread only.
kel::GameLoop* gameLoop();
// Ends the game: the next surface and frame start a new one from the title
// (the stand-in build's test hooks use it between tests).
void endGame();

}  // namespace kelmora::android
#endif
