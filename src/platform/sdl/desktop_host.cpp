#include "platform/sdl/desktop_host.h"

#include <SDL.h>

#include <algorithm>

#include "engine/log.h"

namespace kel::sdl {
namespace {
int sdlDialog(SDL_Window* parent, const std::string& title, const std::string& text,
              const std::vector<std::string>& buttons) {
    std::vector<SDL_MessageBoxButtonData> data;
    for (size_t i = 0; i < buttons.size(); ++i)
        data.push_back({0, static_cast<int>(i), buttons[i].c_str()});
    SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, parent, title.c_str(), text.c_str(),
                           static_cast<int>(data.size()), data.data(), nullptr};
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        kel::platformLog("host", std::string("cannot show a dialog: ") + SDL_GetError());
        return -1;
    }
    return pressed;
}

bool sdlOpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    kel::platformLog("host", "cannot open " + url + ": " + SDL_GetError());
    return false;
}

void pushQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}
}  // namespace

ParentalQuestion makeParentalQuestion(std::mt19937& rng) {
    std::uniform_int_distribution<int> factor(3, 9);
    int a = factor(rng), b = factor(rng);
    ParentalQuestion q;
    q.text = "Ask a grown-up: how much is " + std::to_string(a) + " x " + std::to_string(b) + "?";
    int right = a * b;
    // Near misses, so that guessing by size does not work.
    int wrong1 = right + a, wrong2 = right - b;
    int values[3] = {right, wrong1, wrong2};
    std::shuffle(values, values + 3, rng);
    for (int i = 0; i < 3; ++i) {
        q.answers[i] = values[i];
        if (values[i] == right) q.correct = i;
    }
    return q;
}

DesktopHost::DesktopHost(HostAddresses addresses, Dialog dialog, OpenUrl open, std::function<void()> quit)
    : addresses_(std::move(addresses)),
      dialog_(dialog ? std::move(dialog)
                     : Dialog([this](const std::string& title, const std::string& text,
                                     const std::vector<std::string>& buttons) {
                           return sdlDialog(parent_, title, text, buttons);
                       })),
      open_(open ? std::move(open) : OpenUrl(sdlOpenUrl)),
      quit_(quit ? std::move(quit) : std::function<void()>(pushQuit)),
      rng_(std::random_device{}()) {}

void DesktopHost::call(const char* method) { pending_.emplace_back(method ? method : ""); }

void DesktopHost::runPending() {
    // A dialog's own handling may add requests; serve what was asked so far.
    std::vector<std::string> now;
    now.swap(pending_);
    for (const std::string& m : now) serve(m);
}

bool DesktopHost::passesGate() {
    ParentalQuestion q = makeParentalQuestion(rng_);
    std::vector<std::string> buttons;
    for (int a : q.answers) buttons.push_back(std::to_string(a));
    return dialog_("For parents", q.text, buttons) == q.correct;
}

void DesktopHost::serve(const std::string& method) {
    if (method == "extiDialog") {
        if (dialog_("Kelmora", "Quit?", {"Yes", "No"}) == 0) quit_();
        return;
    }
    if (method == "showFullAd") {
        kel::platformLog("host", "showFullAd: no interstitial ads on the desktop");
        return;
    }
    const std::string* url = linkAddressFor(addresses_, method);
    if (!url || !passesGate()) return;
    open_(*url);
}

}  // namespace kel::sdl
