/*
 * Queues the game's requests and answers them in batches when runPending is called. A request
 * carrying a callback runs it once passesGate succeeds; one with just a name goes to serve, which
 * asks about quitting, logs, or opens a link behind the same gate. Dialogs, links, quitting and
 * the clock are replaceable functions, with SDL or system versions filled in where none is given.
 */
#include "platform/sdl/desktop_host.h"

#include <SDL.h>

#include <chrono>
#include <random>

#include "engine/log.h"

namespace kel::sdl {
namespace {
// Each button's id is its index in `buttons`, so the id SDL reports is the index to return. `data`
// only points into the caller's strings, which must outlive the box.
int sdlDialog(SDL_Window* parent, const std::string& title, const std::string& text,
              const std::vector<std::string>& buttons) {
    std::vector<SDL_MessageBoxButtonData> data;
    for (size_t i = 0; i < buttons.size(); ++i) {
        Uint32 flags = i + 1 == buttons.size() ? SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT : 0;
        data.push_back({flags, static_cast<int>(i), buttons[i].c_str()});
    }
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

// The wall clock: the lock-out is kept across restarts, so it is a time of day.
double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

const char* const kGateTitle = "For parents";

// SDL's message box on X11 takes at most 8 buttons, so the keypad comes in
// two pages of five digits, each with the key that turns to the other page,
// OK and Cancel (to correct a digit, Cancel and ask again: no lock-out).
const std::vector<std::string> kKeypadPages[2] = {{"0", "1", "2", "3", "4", "5-9 >", "OK", "Cancel"},
                                                   {"5", "6", "7", "8", "9", "< 0-4", "OK", "Cancel"}};
// Positions that hold on both pages: 0 to 4 are digits, 5 turns the page, 6 is OK.
constexpr int kTurnPage = 5, kOk = 6;

// The cast gives 0 for '1' up to 8 for '9', so it depends on the order of GateKey; '0' would come
// out as -1 and is named instead.
GateKey digitKey(char digit) { return digit == '0' ? GateKey::D0 : static_cast<GateKey>(digit - '1'); }

}  // namespace

DesktopHost::DesktopHost(HostAddresses addresses, Dialog dialog, OpenUrl open, std::function<void()> quit,
                         Clock clock, DeviceStore* store)
    : addresses_(std::move(addresses)),
      dialog_(dialog ? std::move(dialog)
                     : Dialog([this](const std::string& title, const std::string& text,
                                     const std::vector<std::string>& buttons) {
                           // parent_ is read at each call, so a window set after construction is
                           // used.
                           return sdlDialog(parent_, title, text, buttons);
                       })),
      open_(open ? std::move(open) : OpenUrl(sdlOpenUrl)),
      quit_(quit ? std::move(quit) : std::function<void()>(pushQuit)),
      gate_(clock ? std::move(clock) : Clock(wallSeconds), std::random_device{}(), store) {}

void DesktopHost::call(const char* method) { pending_.push_back({method ? method : "", {}}); }

void DesktopHost::askGrownUp(const char* method, std::function<void()> passed) {
    pending_.push_back({method ? method : "", std::move(passed)});
}

void DesktopHost::runPending() {
    // A dialog's own handling may add requests; serve what was asked so far.
    std::vector<Request> now;
    // The swap leaves pending_ empty: a request added while another is served waits for the next
    // call and cannot disturb this loop.
    now.swap(pending_);
    for (Request& r : now) {
        if (!r.passed) serve(r.method);
        else if (passesGate()) r.passed();
    }
}

bool DesktopHost::passesGate() {
    if (gate_.open() == ParentalGate::State::Locked) {
        dialog_(kGateTitle, gateLockedText(gate_.secondsLocked()), {"OK"});
        return false;
    }
    int page = 0;
    while (gate_.state() == ParentalGate::State::Asking) {
        const std::string typed = gate_.entry().empty() ? "_" : gate_.entry();
        const std::vector<std::string>& keys = kKeypadPages[page];
        int pressed = dialog_(kGateTitle, gate_.question().text + "\nType the answer, then OK: " + typed, keys);
        if (pressed == kTurnPage) {
            page = 1 - page;
        } else if (pressed >= 0 && pressed < kTurnPage) {
            // The label's first character is the digit: button 2 on the second page is "7", which
            // digitKey casts from 6.
            gate_.press(digitKey(keys[static_cast<size_t>(pressed)][0]));
        } else {
            // Cancel is button 7, but the -1 of a closed or failed dialog lands here too and
            // counts as Cancel.
            gate_.press(pressed == kOk ? GateKey::Ok : GateKey::Cancel);
        }
    }
    if (gate_.state() == ParentalGate::State::Failed || gate_.state() == ParentalGate::State::Locked)
        dialog_(kGateTitle, gateLockedText(gate_.secondsLocked()), {"OK"});
    return gate_.state() == ParentalGate::State::Passed;
}

void DesktopHost::serve(const std::string& method) {
    if (method == "extiDialog") {
        // Only index 0, Yes, quits; No and -1 leave the game running.
        if (dialog_("Kelmora", "Quit?", {"Yes", "No"}) == 0) quit_();
        return;
    }
    if (method == "showFullAd") {
        kel::platformLog("host", "showFullAd: no interstitial ads on the desktop");
        return;
    }
    // The address is looked up first, so a name without one never brings up the keypad.
    const std::string* url = linkAddressFor(addresses_, method);
    if (!url || !passesGate()) return;
    open_(*url);
}

}  // namespace kel::sdl
