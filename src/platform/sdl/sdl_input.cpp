#include "platform/sdl/sdl_input.h"

#include "engine/events.h"

namespace kel::sdl {
namespace {
Vec2 fingerPoint(const SDL_TouchFingerEvent& f, const GLView& view) {
    // Finger positions are shares of the window, 0 to 1.
    return view.viewToDesign({f.x * view.frameSize().width, f.y * view.frameSize().height});
}
}  // namespace

bool InputRouter::handle(const SDL_Event& e, const GLView& view) {
    auto& input = EventDispatcher::instance();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // A touch screen also sends mouse events; the finger events carry it.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            // A press while the mouse is still held here means its release went
            // elsewhere (a dialog took it): start afresh, as the engine does.
            if (source_ == Source::Finger) return true;
            source_ = Source::Mouse;
            input.touchBegan(view.viewToDesign({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || source_ != Source::Mouse) return false;
            input.touchMoved(view.viewToDesign({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            if (source_ != Source::Mouse) return true;
            source_ = Source::None;
            input.touchEnded(view.viewToDesign({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
            return true;
        case SDL_FINGERDOWN:
            // One touch at a time: a second finger is ignored, unless the first
            // one's release was lost and it is the only finger down now.
            if (source_ == Source::Mouse) return true;
            if (source_ == Source::Finger && SDL_GetNumTouchFingers(e.tfinger.touchId) > 1) return true;
            source_ = Source::Finger;
            finger_ = e.tfinger.fingerId;
            input.touchBegan(fingerPoint(e.tfinger, view));
            return true;
        case SDL_FINGERMOTION:
            if (source_ != Source::Finger || e.tfinger.fingerId != finger_) return false;
            input.touchMoved(fingerPoint(e.tfinger, view));
            return true;
        case SDL_FINGERUP:
            if (source_ != Source::Finger || e.tfinger.fingerId != finger_) return false;
            source_ = Source::None;
            input.touchEnded(fingerPoint(e.tfinger, view));
            return true;
        case SDL_KEYUP:
            // Escape on a desktop, the back button on Android.
            if (e.key.keysym.sym != SDLK_ESCAPE && e.key.keysym.sym != SDLK_AC_BACK) return false;
            input.keyReleased(kKeyBack);
            return true;
        default: return false;
    }
}

void InputRouter::cancel() {
    if (source_ == Source::None) return;
    source_ = Source::None;
    EventDispatcher::instance().touchCancelled();
}

}  // namespace kel::sdl
