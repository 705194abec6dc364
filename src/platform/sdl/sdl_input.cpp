#include "platform/sdl/sdl_input.h"

namespace kel::sdl {
namespace {
double ratio(int pixels, int points) { return points > 0 ? static_cast<double>(pixels) / points : 1.0; }
}  // namespace

void SdlInput::translate(const SDL_Event& e, PixelSize points, PixelSize surface, std::vector<InputEvent>& out) {
    // Mouse positions are window points; a high-density window has more pixels.
    const double sx = ratio(surface.width, points.width), sy = ratio(surface.height, points.height);
    auto mouse = [&](InputType type, int x, int y) {
        out.push_back(InputEvent::touch(type, kMouseFinger, {x * sx, y * sy}));
    };
    // Finger positions are shares of the window, 0 to 1.
    auto finger = [&](InputType type, const SDL_TouchFingerEvent& f) {
        out.push_back(InputEvent::touch(type, f.fingerId, {static_cast<double>(f.x) * surface.width,
                                                           static_cast<double>(f.y) * surface.height}));
    };
    switch (e.type) {
        // A touch screen also sends mouse events; the finger events carry the touch.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                mouse(InputType::TouchBegan, e.button.x, e.button.y);
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
                mouse(InputType::TouchMoved, e.motion.x, e.motion.y);
            return;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                mouse(InputType::TouchEnded, e.button.x, e.button.y);
            return;
        case SDL_FINGERDOWN:
            // The only finger down now: any other this side still holds lost
            // its release (a gesture or dialog took it), so the game is told.
            if (count_ && count_(e.tfinger.touchId) == 1) {
                for (SDL_FingerID f : down_)
                    if (f != e.tfinger.fingerId) out.push_back(InputEvent::touch(InputType::TouchCancelled, f, {}));
                down_.clear();
            }
            down_.insert(e.tfinger.fingerId);
            finger(InputType::TouchBegan, e.tfinger);
            return;
        case SDL_FINGERMOTION: finger(InputType::TouchMoved, e.tfinger); return;
        case SDL_FINGERUP:
            down_.erase(e.tfinger.fingerId);
            finger(InputType::TouchEnded, e.tfinger);
            return;
        case SDL_KEYUP:
            // Escape on a desktop, the back button on Android.
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                out.push_back(InputEvent::of(InputType::BackKey));
            return;
        default: return;
    }
}

}  // namespace kel::sdl
