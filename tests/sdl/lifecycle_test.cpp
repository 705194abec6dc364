// Minimising, hiding or the system pausing the app sends the game to the
// background once; restoring it brings it back once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake_platform.h"
#include "platform/game_loop.h"
#include "platform/sdl/sdl_lifecycle.h"

namespace {

// Only the type and the window event code are filled in, so an event made here can be told apart
// by those two alone.
SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}
SDL_Event app(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// For each case, events that focusChange turns into a change go through the loop, and the game's
// own counters then show how often it was told. Minimised followed by hidden must give one B, not
// two.
TEST(Lifecycle, EachChangeIsReportedOnce) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        const char* calls;
    } cases[] = {
        {"minimise and restore", {window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_RESTORED)}, "BF"},
        {"minimised, then hidden, then shown and restored",
         {window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_HIDDEN), window(SDL_WINDOWEVENT_SHOWN),
          window(SDL_WINDOWEVENT_RESTORED)},
         "BF"},
        {"restored or shown while in front", {window(SDL_WINDOWEVENT_SHOWN), window(SDL_WINDOWEVENT_RESTORED)}, ""},
        {"paused and resumed by the system",
         {app(SDL_APP_DIDENTERBACKGROUND), app(SDL_APP_WILLENTERFOREGROUND)}, "BF"},
        {"focus and size are not the background",
         {window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_SIZE_CHANGED)}, ""},
    };
    for (const Case& c : cases) {
        FakePlatform platform;
        EmptyGame game;
        kel::GameLoop loop(platform, game);
        // Launching first puts the game in front, which is the starting point that the case
        // expecting no calls relies on.
        loop.launch();
        std::string calls;
        for (const SDL_Event& e : c.events) {
            // An event that means no focus change gives an empty result and does not reach the
            // loop.
            if (auto focus = kel::sdl::focusChange(e)) loop.handle(kel::InputEvent::of(*focus));
            // Rebuilt from the running totals with all Bs first, so the string shows how many
            // calls came, not their order. A second background report would read BBF.
            calls = std::string(game.backgrounds, 'B') + std::string(game.foregrounds, 'F');
        }
        EXPECT_EQ(calls, c.calls) << c.what;
        // The director is shared by the whole process, so it is emptied before the next case
        // launches its own loop.
        kel::Director::instance().reset();
    }
}

}  // namespace
