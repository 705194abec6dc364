/*
 * Opens a window and its renderer as a pair, which the SdlView then owns until its destructor.
 * open builds a view only once both exist, so neither handle is null in a view it returns;
 * installViewFactory makes the engine's view creation go through it.
 */
#include "platform/sdl/sdl_view.h"

#include "engine/log.h"

namespace kel::sdl {

std::unique_ptr<SdlView> SdlView::open(const std::string& title, RendererPreference preference) {
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          kDefaultWidth, kDefaultHeight,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        kel::platformLog("video", std::string("cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = createWindowRenderer(window, preference);
    if (!renderer) {
        // No SdlView owns the window yet, so it has to be destroyed here.
        SDL_DestroyWindow(window);
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique.
    return std::unique_ptr<SdlView>(new SdlView(title, window, renderer));
}

SdlView::SdlView(const std::string& title, SDL_Window* window, SDL_Renderer* renderer)
    : GLView(title), window_(window), renderer_(renderer) {
    syncFrameSize();
}

SdlView::~SdlView() {
    // The renderer goes first, while the window it draws to still exists.
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

void SdlView::syncFrameSize() {
    // Window points, the unit mouse and touch positions come in.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    setFrameSize({static_cast<float>(w), static_cast<float>(h)});
}

void installViewFactory(RendererPreference renderer) {
    // The preference is captured by value because the factory runs after this function has
    // returned.
    GLView::setFactory([renderer](const std::string& name) -> std::unique_ptr<GLView> {
        if (auto view = SdlView::open(name, renderer)) return view;
        // Start-up needs a view either way; the desktop main sees that this
        // one has no window and stops.
        return std::make_unique<GLView>(name);
    });
}

}  // namespace kel::sdl
