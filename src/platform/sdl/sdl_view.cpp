#include "platform/sdl/sdl_view.h"

#include "engine/log.h"

namespace kel::sdl {

std::unique_ptr<SdlView> SdlView::open(const std::string& title) {
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          kDefaultWidth, kDefaultHeight,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        kel::platformLog("video", std::string("cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    // Without a GPU (a virtual display, a remote session) fall back to any renderer that works.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        kel::platformLog("video", std::string("cannot make a renderer: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) kel::platformLog("video", std::string("renderer: ") + info.name);
    return std::unique_ptr<SdlView>(new SdlView(title, window, renderer));
}

SdlView::SdlView(const std::string& title, SDL_Window* window, SDL_Renderer* renderer)
    : GLView(title), window_(window), renderer_(renderer) {}

SdlView::~SdlView() {
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

void installViewFactory() {
    GLView::setFactory([](const std::string& name) -> std::unique_ptr<GLView> {
        if (auto view = SdlView::open(name)) return view;
        // Start-up needs a view either way; the desktop main sees that this
        // one has no window and stops.
        return std::make_unique<GLView>(name);
    });
}

}  // namespace kel::sdl
