#include "platform/parental_gate.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/log.h"
#include "platform/device_store.h"

namespace kel {
namespace {
constexpr int kMinAddend = 11, kMaxAddend = 89;

// Milliseconds as a whole number, so every host writes and reads the same text.
long long toMs(double seconds) { return std::llround(seconds * 1000.0); }

bool parseInt(std::string_view& text, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    if (ec != std::errc() || ptr == text.data()) return false;
    text.remove_prefix(static_cast<size_t>(ptr - text.data()));
    return true;
}

bool take(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}
}  // namespace

GateQuestion makeGateQuestion(std::mt19937& rng) {
    const int answer = std::uniform_int_distribution<int>(kGateMinAnswer, kGateMaxAnswer)(rng);
    const int lo = std::max(kMinAddend, answer - kMaxAddend), hi = std::min(kMaxAddend, answer - kMinAddend);
    GateQuestion q;
    q.left = std::uniform_int_distribution<int>(lo, hi)(rng);
    q.right = answer - q.left;
    q.answer = answer;
    q.text = "Ask a grown-up: how much is " + std::to_string(q.left) + " + " + std::to_string(q.right) + "?";
    return q;
}

const char* gateKeyLabel(GateKey key) {
    // Indexed by the enum's value, so the labels must stay in GateKey order.
    static const char* const labels[kGateKeyCount] = {"1", "2", "3", "4",  "5",  "6",     "7",
                                                      "8", "9", "C", "0", "OK", "Cancel"};
    return labels[static_cast<int>(key)];
}

double gateLockSeconds(int misses) {
    static constexpr double kSteps[] = {30, 60, 300, 900};
    if (misses < 1) return 0;
    return kSteps[std::min(misses, 4) - 1];
}

std::string encodeGateLock(const GateLock& lock) {
    return "1 " + std::to_string(lock.misses) + " " + std::to_string(toMs(lock.lockedFrom)) + " " +
           std::to_string(toMs(lock.lockedUntil)) + "\n";
}

std::optional<GateLock> decodeGateLock(std::string_view record) {
    long long version = 0, misses = 0, from = 0, until = 0;
    if (!parseInt(record, version) || version != 1 || !take(record, ' ') || !parseInt(record, misses) ||
        !take(record, ' ') || !parseInt(record, from) || !take(record, ' ') || !parseInt(record, until) ||
        !take(record, '\n') || !record.empty())
        return std::nullopt;
    // No lock the rule makes is longer than its last step: a record that
    // says so is not one of ours, and must not lock the gate for ever.
    if (misses < 1 || misses > 1000000 || from < 0 || until < from || until - from > toMs(gateLockSeconds(4)))
        return std::nullopt;
    return GateLock{static_cast<int>(misses), static_cast<double>(from) / 1000.0, static_cast<double>(until) / 1000.0};
}

std::string gateLockedText(double seconds) {
    // Whole seconds, rounded up, but not past a whole number that the
    // clock's rounding missed by a hair.
    const long long whole = std::max(0LL, static_cast<long long>(std::ceil(seconds - 0.001)));
    std::string when;
    if (whole < 120) {
        when = std::to_string(whole) + " seconds";
    } else {
        when = std::to_string((whole + 59) / 60) + " minutes";
    }
    return "That was not right. Ask a grown-up: the question comes back in " + when + ".";
}

ParentalGate::ParentalGate(std::function<double()> now, uint32_t seed, DeviceStore* store)
    : now_(std::move(now)), rng_(seed), store_(store) {}

DeviceStore& ParentalGate::store() const { return store_ ? *store_ : deviceStore(); }

double ParentalGate::secondsLocked() const {
    if (lock_.misses == 0) return 0;
    double left = lock_.lockedUntil - now_();
    return left > 0 ? left : 0;
}

// The stricter of what this gate knows and what the store holds (another
// tab or an earlier launch may have locked it since), with a clock turned
// back before the lock's start taken as now, and an old streak forgotten.
void ParentalGate::catchUpWithStore() {
    if (auto record = store().read(kGateLockKey)) {
        if (auto stored = decodeGateLock(*record)) {
            if (stored->lockedUntil > lock_.lockedUntil) lock_ = *stored;
            else lock_.misses = std::max(lock_.misses, stored->misses);
        }
    }
    if (lock_.misses == 0) return;
    const double now = now_();
    if (now < lock_.lockedFrom) {
        const double length = lock_.lockedUntil - lock_.lockedFrom;
        lock_.lockedFrom = now;
        lock_.lockedUntil = now + length;
        keep(lock_);
    } else if (now >= lock_.lockedUntil + kGateStreakForgottenAfter) {
        lock_ = GateLock{};
        store().remove(kGateLockKey);
    }
}

void ParentalGate::keep(const GateLock& lock) {
    lock_ = lock;
    if (store().write(kGateLockKey, encodeGateLock(lock)) || refusalLogged_) return;
    refusalLogged_ = true;
    platformLog("gate", "the device store refused the lock-out: it is kept in memory until the game ends");
}

ParentalGate::State ParentalGate::open() {
    entry_.clear();
    catchUpWithStore();
    if (locked()) return state_ = State::Locked;
    question_ = makeGateQuestion(rng_);
    return state_ = State::Asking;
}

ParentalGate::State ParentalGate::press(GateKey key) {
    if (state_ != State::Asking) return state_;
    switch (key) {
        case GateKey::Clear: entry_.clear(); break;
        case GateKey::Cancel: state_ = State::Closed; break;
        case GateKey::Ok: {
            if (entry_.empty()) break;  // nothing typed yet: not an answer
            // Another tab or window may have missed meanwhile: a question
            // opened before that lock is not answered (else every open tab
            // would be one more try).
            catchUpWithStore();
            if (locked()) {
                state_ = State::Locked;
            } else if (std::stoi(entry_) == question_.answer) {
                state_ = State::Passed;
                lock_ = GateLock{};
                store().remove(kGateLockKey);
            } else {
                state_ = State::Failed;
                const double now = now_();
                const int misses = lock_.misses + 1;
                keep(GateLock{misses, now, now + gateLockSeconds(misses)});
            }
            break;
        }
        default:
            if (entry_.size() < kMaxDigits) entry_ += gateKeyLabel(key);
            break;
    }
    return state_;
}

}  // namespace kel
