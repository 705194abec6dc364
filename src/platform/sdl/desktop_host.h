#pragma once
// The desktop's answers to the game's host requests (on Android the Java
// activity gives them): an exit dialog, and the store, more-games and share
// pages behind the parental gate (platform/parental_gate.h), whose keypad is
// a message box shown again after every key, five digits to a page.
#include <functional>
#include <string>
#include <vector>

#include "platform/host_addresses.h"
#include "platform/host_services.h"
#include "platform/parental_gate.h"

struct SDL_Window;

namespace kel::sdl {

class DesktopHost : public HostServices {
public:
    // Shows a dialog: returns the index of the button pressed, or -1 if it
    // could not be shown or was closed without a choice. Escape presses the
    // last button (No, Cancel, OK), so that it closes every dialog.
    using Dialog = std::function<int(const std::string& title, const std::string& text,
                                     const std::vector<std::string>& buttons)>;
    using OpenUrl = std::function<bool(const std::string& url)>;

    using Clock = std::function<double()>;  // wall-clock seconds, for the gate's lock-out

    // Defaults: SDL message boxes, SDL_OpenURL, quitting by an SDL_QUIT
    // event, the system's wall clock, and the game's device store for the
    // gate's lock.
    explicit DesktopHost(HostAddresses addresses = configuredAddresses(), Dialog dialog = {}, OpenUrl open = {},
                         std::function<void()> quit = {}, Clock clock = {}, DeviceStore* store = nullptr);

    // Requests arrive inside the game's touch and key handlers; dialogs wait
    // for the frame loop (runPending) so that they never block mid-event.
    void call(const char* method) override;
    void askGrownUp(const char* method, std::function<void()> passed) override;
    void runPending();
    // Dialogs open over this window (null: on their own).
    void setParentWindow(SDL_Window* window) { parent_ = window; }

private:
    void serve(const std::string& method);
    bool passesGate();

    HostAddresses addresses_;
    Dialog dialog_;
    OpenUrl open_;
    std::function<void()> quit_;
    struct Request {
        std::string method;
        std::function<void()> passed;  // set for a request of the game's own behind the gate
    };
    std::vector<Request> pending_;
    ParentalGate gate_;
    SDL_Window* parent_ = nullptr;
};

}  // namespace kel::sdl
