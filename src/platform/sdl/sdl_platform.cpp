/*
 * Drives the game through SDL. The window belongs to the engine's Director and is looked up afresh
 * on each call, so the methods that need it cope with there being none yet. The frame renderer is
 * built on first request and then shared by presenting and event handling. Pumping drains SDL's
 * queue into the game loop, then runs the dialogs that were put off.
 */
#include "platform/sdl/sdl_platform.h"

#include <chrono>
#include <thread>

#include "engine/director.h"
#include "platform/game_loop.h"
#include "platform/sdl/sdl_lifecycle.h"
#include "platform/sdl/sdl_view.h"

namespace kel::sdl {
namespace {
// Events after which the window may no longer show the last frame drawn.
bool windowContentLost(const SDL_Event& e) {
    if (e.type != SDL_WINDOWEVENT) return false;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: return true;
        default: return false;
    }
}
}  // namespace

SdlPlatform::SdlPlatform(RendererPreference renderer)
    : host_(configuredAddresses(), {}, {}, {}, {}, &store_) {
    endAtOnceWhenTheDisplayIsLost();
    audio_.open();
    installViewFactory(renderer);
}

SdlPlatform::~SdlPlatform() {
    renderer_.reset();  // its textures go before the window's renderer
    Director::instance().setOpenGLView(nullptr);  // closes the window
    GLView::setFactory(nullptr);
}

// Null both when no view is open and when the open view is not an SdlView.
SdlView* SdlPlatform::window() const { return dynamic_cast<SdlView*>(Director::instance().openGLView()); }

PixelSize SdlPlatform::surfaceSize() const {
    SdlView* view = window();
    if (!view) return {};
    PixelSize s;
    SDL_GetRendererOutputSize(view->renderer(), &s.width, &s.height);
    return s;
}

// The host gets its parent window only here, together with the first renderer.
FrameRenderer* SdlPlatform::renderer() {
    SdlView* view = window();
    if (!view) return nullptr;
    if (!renderer_) {
        renderer_ = std::make_unique<SdlFrameRenderer>(view->renderer());
        host_.setParentWindow(view->window());
    }
    return renderer_.get();
}

void SdlPlatform::present() {
    SdlView* view = window();
    if (!view) return;
    if (renderer_) renderer_->present(view->window());
    else SDL_RenderPresent(view->renderer());
}

// The counter's starting point is arbitrary, so only differences between two readings mean
// anything.
double SdlPlatform::nowSeconds() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// False on a quit event, which leaves later events unread and pending dialogs unrun.
bool SdlPlatform::pumpEvents(GameLoop& loop) {
    SdlView* view = window();
    PixelSize points, pixels = surfaceSize();
    if (view) SDL_GetWindowSize(view->window(), &points.width, &points.height);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) return false;
        if (e.type == SDL_RENDER_DEVICE_RESET && renderer_) renderer_->deviceReset();
        // Must come before the focus check: a restored or shown window counts as both, and the
        // focus branch skips the rest.
        if (renderer_ && (e.type == SDL_RENDER_TARGETS_RESET || windowContentLost(e))) renderer_->contentLost();
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            // Refreshed at once, so that later events in the same batch are translated with the
            // new size.
            pixels = surfaceSize();
            if (view) SDL_GetWindowSize(view->window(), &points.width, &points.height);
        }
        if (auto focus = focusChange(e)) {
            loop.handle(InputEvent::of(*focus));
            continue;
        }
        events_.clear();
        input_.translate(e, points, pixels, events_);
        for (const InputEvent& input : events_) loop.handle(input);
    }
    // Dialogs wait for here, so that they never block inside a game handler.
    host_.runPending();
    return true;
}

// The null pointer leaves the event queued for pumpEvents. Milliseconds are truncated: 0.0167 s
// waits 16 ms, and anything under 1 ms returns at once.
void SdlPlatform::waitEvents(double seconds) { SDL_WaitEventTimeout(nullptr, static_cast<int>(seconds * 1000)); }

void SdlPlatform::idle(double seconds) {
    // To the microsecond: SDL_Delay's whole milliseconds would wake the
    // loop before its step is due.
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace kel::sdl
