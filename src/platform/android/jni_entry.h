#pragma once
// The native side of org.kelmora.game.NativeBridge: one game per process,
// which outlives the activities that show it (an activity the system made
// again finds the game where it was).
#if KELMORA_JAVA_HOST
#include <jni.h>

#include "platform/game_loop.h"

namespace kelmora::android {

// The game, as the target's main joins it to this backend (src/main/android):
// called once per game, at its first frame.
kel::Application& startApplication(JNIEnv* env);

// The running game's loop, null before the first frame; the loop's thread only.
kel::GameLoop* gameLoop();
// Ends the game and forgets the gate's lock-out: the next frame starts a new
// game from the title, as a new process would (the stand-in build's test
// hooks use it between tests).
void endGame();

}  // namespace kelmora::android
#endif
