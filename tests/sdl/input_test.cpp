// Mouse, finger and key events reach the engine as one touch at a time in
// design space, and Escape / Android back as the back key.
#include <gtest/gtest.h>

#include <vector>

#include "engine/director.h"
#include "engine/events.h"
#include "engine/layer.h"
#include "platform/sdl/sdl_input.h"

namespace {

struct Seen {
    char kind;  // b(egan) m(oved) e(nded) k(ey)
    float x = 0, y = 0;
    int key = 0;
};

// A scene whose only layer records every touch and key it is given.
class InputRouting : public ::testing::Test {
protected:
    void SetUp() override {
        auto& director = kel::Director::instance();
        director.reset();
        kel::EventDispatcher::instance().reset();
        auto scene = kel::Scene::create();
        auto layer = std::make_unique<kel::Layer>();
        kel::Layer* l = scene->addChild(std::move(layer));
        kel::TouchListener listener;
        listener.began = [this](const kel::Touch& t) {
            seen.push_back({'b', t.location().x, t.location().y});
            return true;
        };
        listener.moved = [this](const kel::Touch& t) { seen.push_back({'m', t.location().x, t.location().y}); };
        listener.ended = [this](const kel::Touch& t) { seen.push_back({'e', t.location().x, t.location().y}); };
        kel::EventDispatcher::instance().addTouchListener(l, listener);
        kel::EventDispatcher::instance().addKeyListener(l, [this](int code) { seen.push_back({'k', 0, 0, code}); });
        director.runWithScene(std::move(scene));
    }
    void TearDown() override {
        kel::Director::instance().reset();
        kel::EventDispatcher::instance().reset();
    }

    static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x; e.motion.y = y; e.motion.which = which;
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

    // A window half the design size: every window pixel is two design points.
    kel::GLView view{"test", {384, 512}};
    kel::sdl::InputRouter router;
    std::vector<Seen> seen;
};

TEST_F(InputRouting, MouseDragBecomesATouchInDesignSpace) {
    router.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 500), view);
    router.handle(mouse(SDL_MOUSEMOTION, 100, 256), view);
    router.handle(mouse(SDL_MOUSEBUTTONUP, 192, 0), view);
    ASSERT_EQ(seen.size(), 3u);
    // Window y runs down from the top; design y runs up from the bottom.
    EXPECT_EQ(seen[0].kind, 'b'); EXPECT_FLOAT_EQ(seen[0].x, 20); EXPECT_FLOAT_EQ(seen[0].y, 24);
    EXPECT_EQ(seen[1].kind, 'm'); EXPECT_FLOAT_EQ(seen[1].x, 200); EXPECT_FLOAT_EQ(seen[1].y, 512);
    EXPECT_EQ(seen[2].kind, 'e'); EXPECT_FLOAT_EQ(seen[2].x, 384); EXPECT_FLOAT_EQ(seen[2].y, 1024);
}

TEST_F(InputRouting, MouseMovesWithoutAPressedButtonAreNoTouch) {
    router.handle(mouse(SDL_MOUSEMOTION, 100, 100), view);
    router.handle(mouse(SDL_MOUSEBUTTONUP, 100, 100), view);
    EXPECT_TRUE(seen.empty());
}

TEST_F(InputRouting, FingerTouchUsesItsShareOfTheWindow) {
    router.handle(finger(SDL_FINGERDOWN, 0.5f, 0.25f, 7), view);
    router.handle(finger(SDL_FINGERMOTION, 0.75f, 0.5f, 7), view);
    router.handle(finger(SDL_FINGERUP, 1.0f, 1.0f, 7), view);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FLOAT_EQ(seen[0].x, 384); EXPECT_FLOAT_EQ(seen[0].y, 768);
    EXPECT_FLOAT_EQ(seen[1].x, 576); EXPECT_FLOAT_EQ(seen[1].y, 512);
    EXPECT_FLOAT_EQ(seen[2].x, 768); EXPECT_FLOAT_EQ(seen[2].y, 0);
}

TEST_F(InputRouting, OneTouchAtATime) {
    // The mouse events a touch screen also sends are not a second touch.
    router.handle(finger(SDL_FINGERDOWN, 0.5f, 0.5f, 1), view);
    router.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID), view);
    router.handle(mouse(SDL_MOUSEMOTION, 20, 20, SDL_TOUCH_MOUSEID), view);
    // A real mouse press while the finger is down is ignored, and so are
    // the moves and release of another finger.
    router.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 10), view);
    router.handle(finger(SDL_FINGERMOTION, 0.1f, 0.1f, 2), view);
    router.handle(finger(SDL_FINGERUP, 0.1f, 0.1f, 2), view);
    router.handle(finger(SDL_FINGERUP, 0.5f, 0.5f, 1), view);
    router.handle(mouse(SDL_MOUSEBUTTONUP, 10, 10, SDL_TOUCH_MOUSEID), view);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].kind, 'b');
    EXPECT_EQ(seen[1].kind, 'e');
    EXPECT_FLOAT_EQ(seen[1].x, 384);
}

TEST_F(InputRouting, EscapeAndAndroidBackAreTheBackKey) {
    router.handle(keyUp(SDLK_ESCAPE), view);
    router.handle(keyUp(SDLK_AC_BACK), view);
    router.handle(keyUp(SDLK_SPACE), view);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].key, kel::kKeyBack);
    EXPECT_EQ(seen[1].key, kel::kKeyBack);
}

TEST_F(InputRouting, APressAfterALostReleaseStartsAfresh) {
    router.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 10), view);
    // The release went to a dialog; the next press must still reach the game.
    router.handle(mouse(SDL_MOUSEBUTTONDOWN, 50, 50), view);
    router.handle(mouse(SDL_MOUSEBUTTONUP, 50, 50), view);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].kind, 'b');
    EXPECT_FLOAT_EQ(seen[1].x, 100);
    EXPECT_EQ(seen[2].kind, 'e');
}

}  // namespace
