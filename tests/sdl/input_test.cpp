// Mouse, finger and key events reach the engine through the shared loop as
// one touch at a time in design space, and Escape / Android back as the
// back key.
#include <gtest/gtest.h>

#include <vector>

#include "engine/director.h"
#include "engine/events.h"
#include "engine/layer.h"
#include "platform/fake_platform.h"
#include "platform/game_loop.h"
#include "platform/sdl/sdl_input.h"

namespace {

struct Seen {
    char kind;  // b(egan) m(oved) e(nded) c(ancelled) k(ey)
    float x = 0, y = 0;
    int key = 0;
};

// A game whose only layer records every touch and key it is given, on a
// window of `points` points drawn at `pixels` pixels.
class InputRouting : public ::testing::Test {
protected:
    void SetUp() override {
        kel::Director::instance().reset();
        kel::EventDispatcher::instance().reset();
        platform.surface = pixels;
        loop.launch();
        kel::TouchListener listener;
        listener.began = [this](const kel::Touch& t) {
            seen.push_back({'b', t.location().x, t.location().y});
            return true;
        };
        listener.moved = [this](const kel::Touch& t) { seen.push_back({'m', t.location().x, t.location().y}); };
        listener.ended = [this](const kel::Touch& t) { seen.push_back({'e', t.location().x, t.location().y}); };
        listener.cancelled = [this](const kel::Touch&) { seen.push_back({'c'}); };
        kel::EventDispatcher::instance().addTouchListener(game.layer, listener);
        kel::EventDispatcher::instance().addKeyListener(game.layer,
                                                        [this](int code) { seen.push_back({'k', 0, 0, code}); });
    }
    void TearDown() override {
        kel::Director::instance().reset();
        kel::EventDispatcher::instance().reset();
    }
    void send(const SDL_Event& e) {
        std::vector<kel::InputEvent> events;
        input.translate(e, points, pixels, events);
        for (auto& ev : events) loop.handle(ev);
    }

    static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0, bool held = true) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x; e.motion.y = y; e.motion.which = which;
            e.motion.state = held ? SDL_BUTTON_LMASK : 0;
        } else {
            e.button.x = x; e.button.y = y; e.button.button = SDL_BUTTON_LEFT; e.button.which = which;
        }
        return e;
    }
    static SDL_Event finger(Uint32 type, float fx, float fy, SDL_FingerID id) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.x = fx; e.tfinger.y = fy; e.tfinger.fingerId = id;
        return e;
    }
    static SDL_Event keyUp(SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYUP;
        e.key.keysym.sym = k;
        return e;
    }

    // A window half the design size: every window point is two design
    // points. Its drawable has twice as many pixels as points (high density).
    kel::PixelSize points{384, 512}, pixels{768, 1024};
    int fingersDown = 2;  // what the system says about the touch device
    kel::sdl::SdlInput input{[this](SDL_TouchID) { return fingersDown; }};
    FakePlatform platform;
    EmptyGame game;
    kel::GameLoop loop{platform, game};
    std::vector<Seen> seen;
};

TEST_F(InputRouting, MouseDragBecomesATouchInDesignSpace) {
    send(mouse(SDL_MOUSEBUTTONDOWN, 10, 500));
    send(mouse(SDL_MOUSEMOTION, 100, 256));
    send(mouse(SDL_MOUSEBUTTONUP, 192, 0));
    ASSERT_EQ(seen.size(), 3u);
    // Window y runs down from the top; design y runs up from the bottom.
    EXPECT_EQ(seen[0].kind, 'b'); EXPECT_FLOAT_EQ(seen[0].x, 20); EXPECT_FLOAT_EQ(seen[0].y, 24);
    EXPECT_EQ(seen[1].kind, 'm'); EXPECT_FLOAT_EQ(seen[1].x, 200); EXPECT_FLOAT_EQ(seen[1].y, 512);
    EXPECT_EQ(seen[2].kind, 'e'); EXPECT_FLOAT_EQ(seen[2].x, 384); EXPECT_FLOAT_EQ(seen[2].y, 1024);
}

TEST_F(InputRouting, MouseMovesWithoutAPressedButtonAreNoTouch) {
    send(mouse(SDL_MOUSEMOTION, 100, 100, 0, false));
    send(mouse(SDL_MOUSEBUTTONUP, 100, 100));
    EXPECT_TRUE(seen.empty());
}

TEST_F(InputRouting, FingerTouchUsesItsShareOfTheWindow) {
    send(finger(SDL_FINGERDOWN, 0.5f, 0.25f, 7));
    send(finger(SDL_FINGERMOTION, 0.75f, 0.5f, 7));
    send(finger(SDL_FINGERUP, 1.0f, 1.0f, 7));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FLOAT_EQ(seen[0].x, 384); EXPECT_FLOAT_EQ(seen[0].y, 768);
    EXPECT_FLOAT_EQ(seen[1].x, 576); EXPECT_FLOAT_EQ(seen[1].y, 512);
    EXPECT_FLOAT_EQ(seen[2].x, 768); EXPECT_FLOAT_EQ(seen[2].y, 0);
}

TEST_F(InputRouting, OneTouchAtATime) {
    // The mouse events a touch screen also sends are not a second touch.
    send(finger(SDL_FINGERDOWN, 0.5f, 0.5f, 1));
    send(mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));
    send(mouse(SDL_MOUSEMOTION, 20, 20, SDL_TOUCH_MOUSEID));
    // A real mouse press while the finger is down is ignored, and so is a
    // second finger, its moves and its release.
    send(mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    send(finger(SDL_FINGERDOWN, 0.1f, 0.1f, 2));
    send(finger(SDL_FINGERMOTION, 0.1f, 0.1f, 2));
    send(finger(SDL_FINGERUP, 0.1f, 0.1f, 2));
    send(finger(SDL_FINGERUP, 0.5f, 0.5f, 1));
    send(mouse(SDL_MOUSEBUTTONUP, 10, 10, SDL_TOUCH_MOUSEID));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].kind, 'b');
    EXPECT_EQ(seen[1].kind, 'e');
    EXPECT_FLOAT_EQ(seen[1].x, 384);
}

TEST_F(InputRouting, AFingerWhoseReleaseWasLostGivesWayToTheOnlyFingerDown) {
    send(finger(SDL_FINGERDOWN, 0.5f, 0.5f, 1));
    // Finger 1's release went to a system gesture: finger 2 is the only one down.
    fingersDown = 1;
    send(finger(SDL_FINGERDOWN, 0.25f, 0.25f, 2));
    send(finger(SDL_FINGERUP, 0.25f, 0.25f, 2));
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[1].kind, 'c') << "the stale touch was not cancelled";
    EXPECT_EQ(seen[2].kind, 'b');
    EXPECT_FLOAT_EQ(seen[2].x, 192);
    EXPECT_EQ(seen[3].kind, 'e');
}

TEST_F(InputRouting, EscapeAndAndroidBackAreTheBackKey) {
    send(keyUp(SDLK_ESCAPE));
    send(keyUp(SDLK_AC_BACK));
    send(keyUp(SDLK_SPACE));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].key, kel::kKeyBack);
    EXPECT_EQ(seen[1].key, kel::kKeyBack);
}

TEST_F(InputRouting, APressAfterALostReleaseStartsAfresh) {
    send(mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    // The release went to a dialog; the next press must still reach the game.
    send(mouse(SDL_MOUSEBUTTONDOWN, 50, 50));
    send(mouse(SDL_MOUSEBUTTONUP, 50, 50));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].kind, 'b');
    EXPECT_FLOAT_EQ(seen[1].x, 100);
    EXPECT_EQ(seen[2].kind, 'e');
}

// A window resized away from 3:4 keeps the view at 3:4 with bars; touches
// follow the view, not the window.
class ResizedWindow : public InputRouting {
protected:
    void SetUp() override {
        // 1000 x 768: the view is 576 x 768, from x = 212 to 788.
        points = pixels = {1000, 768};
        InputRouting::SetUp();
    }
};

TEST_F(ResizedWindow, TouchesConvertThroughTheView) {
    send(mouse(SDL_MOUSEBUTTONDOWN, 212, 0));
    send(mouse(SDL_MOUSEMOTION, 500, 384));
    send(mouse(SDL_MOUSEBUTTONUP, 788, 768));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FLOAT_EQ(seen[0].x, 0); EXPECT_FLOAT_EQ(seen[0].y, 1024);
    EXPECT_FLOAT_EQ(seen[1].x, 384); EXPECT_FLOAT_EQ(seen[1].y, 512);
    EXPECT_FLOAT_EQ(seen[2].x, 768); EXPECT_FLOAT_EQ(seen[2].y, 0);
}

TEST_F(ResizedWindow, ATouchInABarLiesOutsideTheDesign) {
    send(finger(SDL_FINGERDOWN, 0.1f, 0.5f, 3));  // x = 100, in the left bar
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_LT(seen[0].x, 0) << "a touch in the bar landed inside the game";
}

}  // namespace
