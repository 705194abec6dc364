#pragma once
// One launch of the game: the flags the screens share and the navigator the
// screens move through, in one object made when the game is launched and
// held by the engine context (EngineContext::launch), which drops it at the
// launch's end (shutdown()). The composition root (game/app) makes it, with
// the application object and the navigator it owns; code that runs before
// or without a launch (a benchmark building one screen) gets a bare one on
// first use, which ends the same way.
#include "engine/engine_context.h"
#include "game/core/game_state.h"
#include "game/core/visits.h"

namespace kelmora {

class Navigator;

class GameLaunch : public kel::LaunchState {
public:
    GameState state;
    // Who came to each surgery, and the sticker book as read from the device.
    Keepsakes keepsakes;
    // The launch's navigator (not owned: the app's launch owns it; null:
    // none installed).
    Navigator* navigator = nullptr;
};

// The launch under way, made bare if none is.
GameLaunch& currentLaunch();

}  // namespace kelmora
