#pragma once
// What an SDL surface shows, as the picture the frame comparisons read.
#include <SDL.h>

#include "../gles2/frame_diff.h"

namespace sdltest {

inline gles2test::Picture pictureOf(const SDL_Surface* surface) {
    gles2test::Picture pic;
    pic.width = surface->w;
    pic.height = surface->h;
    pic.rgba.resize(static_cast<size_t>(surface->w) * surface->h * 4);
    SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                      SDL_PIXELFORMAT_RGBA32, pic.rgba.data(), surface->w * 4);
    return pic;
}

}  // namespace sdltest
