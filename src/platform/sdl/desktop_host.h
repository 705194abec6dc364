#pragma once
// The desktop's answers to the game's host requests (on Android the Java
// activity gives them): an exit dialog, and the store, more-games and share
// pages behind a parental gate.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/host_addresses.h"
#include "platform/host_services.h"

struct SDL_Window;

namespace kel::sdl {

// A question a young child cannot answer: a multiplication with three
// answers, one right.
struct ParentalQuestion {
    std::string text;
    int answers[3] = {0, 0, 0};
    int correct = 0;  // index into answers
};
ParentalQuestion makeParentalQuestion(std::mt19937& rng);

class DesktopHost : public HostServices {
public:
    // Shows a dialog: returns the index of the button pressed, or -1 if it
    // could not be shown or was closed without a choice.
    using Dialog = std::function<int(const std::string& title, const std::string& text,
                                     const std::vector<std::string>& buttons)>;
    using OpenUrl = std::function<bool(const std::string& url)>;

    // Defaults: SDL message boxes, SDL_OpenURL, and quitting by an SDL_QUIT event.
    explicit DesktopHost(HostAddresses addresses = configuredAddresses(), Dialog dialog = {}, OpenUrl open = {},
                         std::function<void()> quit = {});

    // Requests arrive inside the game's touch and key handlers; dialogs wait
    // for the frame loop (runPending) so that they never block mid-event.
    void call(const char* method) override;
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
    std::vector<std::string> pending_;
    std::mt19937 rng_;
    SDL_Window* parent_ = nullptr;
};

}  // namespace kel::sdl
