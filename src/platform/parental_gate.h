#pragma once
// The grown-up question in front of every link that leaves the game (rate,
// more games, share), one rule for every host (the page has it in
// JavaScript, src/platform/web/page/host.js; the Android host asks this one
// through JNI).
//
// The question: the sum of two numbers 11..89, answer typed on a keypad (up
// to three digits) and confirmed with OK. The answer is drawn evenly from
// 30..169 (140 answers, then the first number evenly among those that make
// it), so no answer typed by rote passes more than 1 time in 140, every
// answer takes at least two digits, and there are no choices whose order
// or position could give the answer away.
//
// The lock-out: each wrong answer in a row locks the gate for longer (30 s,
// 1 min, 5 min, then 15 min for every further miss); a right answer ends
// the streak, and so does a day without a miss. The lock is kept in the
// device store (device_store.h) under "gate-lock", so a reload, a new tab or
// a restart finds it; a store that refuses the write leaves it in memory.
// The record is one line of integers, milliseconds of the wall clock:
//   "1 <misses> <locked from> <locked until>\n"
// A clock moved back before the lock's start starts the lock again from
// now, so turning the date back does not shorten it. A child who repeats
// one answer and reloads after every miss needs about 34 hours on average.
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace kel {

class DeviceStore;

struct GateQuestion {
    int left = 0, right = 0;  // the addends, each 11..89
    int answer = 0;           // their sum, 30..169
    std::string text;         // "Ask a grown-up: how much is 37 + 48?"
};

inline constexpr int kGateMinAnswer = 30, kGateMaxAnswer = 169;
GateQuestion makeGateQuestion(std::mt19937& rng);

// The keypad's keys, in the order the hosts lay them out.
enum class GateKey { D1, D2, D3, D4, D5, D6, D7, D8, D9, Clear, D0, Ok, Cancel };
inline constexpr int kGateKeyCount = 13;
const char* gateKeyLabel(GateKey key);

// A streak of wrong answers and the lock it earned, in wall-clock seconds.
struct GateLock {
    int misses = 0;
    double lockedFrom = 0, lockedUntil = 0;
    bool operator==(const GateLock&) const = default;
};
// The lock after the n-th wrong answer in a row (n >= 1).
double gateLockSeconds(int misses);
// A streak is forgotten this long after its lock ended.
inline constexpr double kGateStreakForgottenAfter = 24 * 3600.0;
inline constexpr const char* kGateLockKey = "gate-lock";
std::string encodeGateLock(const GateLock& lock);
// Nothing for a record that is not exactly the line above (a broken record
// is no record).
std::optional<GateLock> decodeGateLock(std::string_view record);
// "... comes back in 30 seconds." below two minutes, else in minutes.
std::string gateLockedText(double seconds);

// One gate and its lock-out, on the wall clock the host gives (seconds
// since 1970).
class ParentalGate {
public:
    static constexpr double kLockSeconds = 30.0;  // the first miss's
    static constexpr size_t kMaxDigits = 3;

    enum class State { Closed, Asking, Passed, Failed, Locked };

    // store: where the lock is kept; null: the game's device store.
    ParentalGate(std::function<double()> now, uint32_t seed, DeviceStore* store = nullptr);

    // Opens the gate with a new question, unless it is locked (then State::Locked).
    State open();
    // A key pressed while asking: digits type (past three they are
    // ignored), Clear empties the entry, OK checks it (Passed, or Failed and
    // locked; with nothing typed it does nothing; Locked, unanswered, when
    // another window locked it meanwhile), Cancel closes the gate without an
    // answer and without a lock-out.
    State press(GateKey key);

    State state() const { return state_; }
    const GateQuestion& question() const { return question_; }
    const std::string& entry() const { return entry_; }
    bool locked() const { return secondsLocked() > 0; }
    double secondsLocked() const;
    // The streak as the gate knows it now (the stored one merged in at the
    // last open or answer).
    const GateLock& lock() const { return lock_; }

private:
    DeviceStore& store() const;
    void catchUpWithStore();
    void keep(const GateLock& lock);

    std::function<double()> now_;
    std::mt19937 rng_;
    DeviceStore* store_;
    GateQuestion question_;
    std::string entry_;
    State state_ = State::Closed;
    GateLock lock_;
    bool refusalLogged_ = false;
};

}  // namespace kel
