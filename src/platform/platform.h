#pragma once
// The few things a host gives the game. One backend per host implements
// this (headless/ for the runner and the tests, sdl/ for the desktop, web/
// for the browser; template/ is the documented starting point of a new
// one). The game loop (game_loop.h) is the only caller; the game itself
// never sees a backend.
//
// Threads: everything here is called on the loop's thread.
#include "engine/assets.h"  // AssetSource: reads asset files by bare name
#include "engine/audio.h"
#include "platform/device_store.h"
#include "platform/host_services.h"
#include "platform/input_event.h"
#include "platform/view.h"

namespace kel {

class GameLoop;

// Draws what the director shows now over the whole surface: the design
// frame where the layout puts it, the running screen's backdrop around it.
// Does not present.
class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    virtual void drawFrame(const ViewLayout& layout) = 0;
    // The loop draws only frames whose picture changed. True once after what
    // was drawn got lost (a reset device, a restored context, a window
    // uncovered), so that the next frame draws even if nothing changed;
    // asking clears it.
    virtual bool takeContentLost() { return false; }
};

class Platform {
public:
    virtual ~Platform() = default;

    // "headless", "sdl", "web": for log lines.
    virtual const char* name() const = 0;

    // --- surface -----------------------------------------------------------
    // Drawable size in pixels (a high-density window has more pixels than
    // points). The loop asks every displayed frame and re-lays the view
    // when it changes.
    virtual PixelSize surfaceSize() const = 0;
    // The edges the device keeps for itself (notch, home indicator), in
    // surface pixels; asked with the size. None by default.
    virtual PixelInsets safeAreaInsets() const { return {}; }
    // Null: nothing is drawn (the runner).
    virtual FrameRenderer* renderer() = 0;
    // Shows the frame just drawn (a buffer swap; a browser presents by
    // itself when the animation-frame callback returns).
    virtual void present() = 0;

    // --- clock -------------------------------------------------------------
    // Seconds on a monotonic clock; only differences matter.
    virtual double nowSeconds() const = 0;

    // --- input -------------------------------------------------------------
    // Hands every pending system event to loop.handle() (touches in
    // surface pixels, back key, focus lost and regained). False once the
    // host asks the game to end. A backend whose events arrive by callback
    // (the browser) pushes them there and returns true here.
    virtual bool pumpEvents(GameLoop& loop) = 0;
    // Blocks until an event may be pending or `seconds` pass: the blocking
    // loop sleeps here while in the background. Backends that cannot block
    // are never asked.
    virtual void waitEvents(double seconds) = 0;
    // Waits out the rest of a displayed frame when the present does not
    // (no vsync). `seconds` is what remains of the frame interval.
    virtual void idle(double seconds) = 0;

    // --- services ----------------------------------------------------------
    // The audio device; null: silent. Installed into kel::Audio by the loop.
    virtual AudioBackend* audio() = 0;
    // Asset files; null: the engine's asset folder on the file system.
    virtual AssetSource* assets() = 0;
    // Exit dialog, store pages, ads; null: requests are dropped.
    virtual HostServices* hostServices() = 0;
    // The records the game keeps on the device (device_store.h); null: kept
    // in memory for this launch only.
    virtual DeviceStore* deviceStore() { return nullptr; }
};

}  // namespace kel
