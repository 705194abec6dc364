#pragma once
// The canvas and its WebGL 1 context. The page sizes the canvas (3:4,
// letterboxed, device pixels); the view reads its size every frame.
#include "engine/director.h"

namespace kel::web {

struct CanvasSize {
    int drawableWidth = 0, drawableHeight = 0;  // device pixels
    double cssWidth = 0, cssHeight = 0;         // what touches are measured in
};
CanvasSize canvasSize();

// Makes the GL view the game asks for at start-up report the canvas size.
void installViewFactory();
void syncViewSize();

// Creates the context with the attributes the game asks for and makes it
// current. False if the browser has no WebGL.
bool createContext();

}  // namespace kel::web
