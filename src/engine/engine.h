#pragma once
// Everything the game uses from the engine.
#include "engine/action.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/node.h"
#include "engine/particles.h"
#include "engine/random.h"
#include "engine/sprite.h"
