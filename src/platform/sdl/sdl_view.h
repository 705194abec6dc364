#pragma once
// The desktop view: a resizable window with a vsynced renderer (which one:
// renderer_choice.h). The game loop keeps its frame size and the 3:4 view
// inside it.
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/director.h"
#include "platform/sdl/renderer_choice.h"

namespace kel::sdl {

class SdlView : public GLView {
public:
    // The window opens at the design's 3:4 shape, scaled to fit a laptop screen.
    static constexpr int kDefaultWidth = 576;
    static constexpr int kDefaultHeight = 768;

    // Null (and the reason logged) if SDL cannot open a window.
    static std::unique_ptr<SdlView> open(const std::string& title, RendererPreference renderer);
    ~SdlView() override;

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    // Re-reads the window size after a resize.
    void syncFrameSize();

private:
    SdlView(const std::string& title, SDL_Window* window, SDL_Renderer* renderer);
    SDL_Window* window_;
    SDL_Renderer* renderer_;
};

// Makes the engine's "create a view" open an SDL window titled with the name.
void installViewFactory(RendererPreference renderer);

}  // namespace kel::sdl
