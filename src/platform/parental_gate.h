#pragma once
// The grown-up question in front of every link that leaves the game (rate,
// more games, share), one rule for every host. The question is a
// multiplication of two single-digit numbers whose answer is typed on a
// keypad and confirmed with OK: there are no choices whose order or
// position could give the answer away, a random tap sequence passes well
// under 1 time in 100, and a wrong answer locks the gate for half a minute,
// so a child cannot simply try again and again. The page has the same rule
// in JavaScript (src/platform/web/page/host.js).
#include <cstdint>
#include <functional>
#include <random>
#include <string>

namespace kel {

struct GateQuestion {
    int left = 0, right = 0;  // the factors, each 3..9
    int answer = 0;           // their product, always two digits (12..81)
    std::string text;         // "Ask a grown-up: how much is 7 x 8?"
};

// Every two-digit product of two factors 3..9 is equally likely, so no
// answer typed by rote passes more often than 1 time in 25.
GateQuestion makeGateQuestion(std::mt19937& rng);

// The keypad's keys, in the order the hosts lay them out.
enum class GateKey { D1, D2, D3, D4, D5, D6, D7, D8, D9, Clear, D0, Ok, Cancel };
inline constexpr int kGateKeyCount = 13;
const char* gateKeyLabel(GateKey key);

// One gate and its lock-out, on a clock the host gives (seconds).
class ParentalGate {
public:
    static constexpr double kLockSeconds = 30.0;
    static constexpr size_t kMaxDigits = 2;

    enum class State { Closed, Asking, Passed, Failed, Locked };

    ParentalGate(std::function<double()> now, uint32_t seed);

    // Opens the gate with a new question, unless it is locked (then State::Locked).
    State open();
    // A key pressed while asking: digits type (past two they are ignored),
    // Clear empties the entry, OK checks it (Passed, or Failed and locked;
    // with nothing typed it does nothing),
    // Cancel closes the gate without an answer and without a lock-out.
    State press(GateKey key);

    State state() const { return state_; }
    const GateQuestion& question() const { return question_; }
    const std::string& entry() const { return entry_; }
    bool locked() const { return secondsLocked() > 0; }
    double secondsLocked() const;

private:
    std::function<double()> now_;
    std::mt19937 rng_;
    GateQuestion question_;
    std::string entry_;
    State state_ = State::Closed;
    double lockedUntil_ = -1e300;
};

}  // namespace kel
