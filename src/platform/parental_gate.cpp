/*
 * Makes a multiplication question and runs the gate as a small state machine. Opening clears the
 * entry and asks a question unless a lock-out is running; key presses then build the entry until
 * OK or Cancel ends the asking.
 */
#include "platform/parental_gate.h"

#include <vector>

namespace kel {
namespace {

struct Factors {
    int left, right;
};

// The distinct two-digit products of factors 3..9, each with the factor
// pairs that make it.
const std::vector<std::vector<Factors>>& productsWithFactors() {
    static const std::vector<std::vector<Factors>> table = [] {
        // Indexed by product, so the largest, 9 x 9 = 81, needs 82 slots.
        std::vector<std::vector<Factors>> byProduct(82);
        // Both orders are kept: 24 collects 3 x 8, 4 x 6, 6 x 4 and 8 x 3.
        for (int a = 3; a <= 9; ++a)
            for (int b = 3; b <= 9; ++b)
                if (a * b >= 10) byProduct[static_cast<size_t>(a * b)].push_back({a, b});
        std::vector<std::vector<Factors>> out;
        for (auto& pairs : byProduct)
            if (!pairs.empty()) out.push_back(std::move(pairs));
        return out;
    }();
    return table;
}

}  // namespace

GateQuestion makeGateQuestion(std::mt19937& rng) {
    const auto& table = productsWithFactors();
    // Picks the product first and a pair second; drawing factors directly would make 24 four times
    // as likely as 81.
    const auto& pairs = table[std::uniform_int_distribution<size_t>(0, table.size() - 1)(rng)];
    const Factors f = pairs[std::uniform_int_distribution<size_t>(0, pairs.size() - 1)(rng)];
    GateQuestion q;
    q.left = f.left;
    q.right = f.right;
    q.answer = f.left * f.right;
    q.text = "Ask a grown-up: how much is " + std::to_string(f.left) + " x " + std::to_string(f.right) + "?";
    return q;
}

const char* gateKeyLabel(GateKey key) {
    // Indexed by the enum's value, so the labels must stay in GateKey order.
    static const char* const labels[kGateKeyCount] = {"1", "2", "3", "4",  "5",  "6",     "7",
                                                      "8", "9", "C", "0", "OK", "Cancel"};
    return labels[static_cast<int>(key)];
}

ParentalGate::ParentalGate(std::function<double()> now, uint32_t seed) : now_(std::move(now)), rng_(seed) {}

double ParentalGate::secondsLocked() const {
    double left = lockedUntil_ - now_();
    return left > 0 ? left : 0;
}

ParentalGate::State ParentalGate::open() {
    entry_.clear();
    // While locked, the previous question stays in place and no random numbers are drawn.
    if (locked()) return state_ = State::Locked;
    question_ = makeGateQuestion(rng_);
    return state_ = State::Asking;
}

ParentalGate::State ParentalGate::press(GateKey key) {
    if (state_ != State::Asking) return state_;
    switch (key) {
        case GateKey::Clear: entry_.clear(); break;
        case GateKey::Cancel: state_ = State::Closed; break;
        case GateKey::Ok:
            // This also keeps std::stoi from throwing on an empty string.
            if (entry_.empty()) break;  // nothing typed yet: not an answer
            if (std::stoi(entry_) == question_.answer) {
                state_ = State::Passed;
            } else {
                state_ = State::Failed;
                lockedUntil_ = now_() + kLockSeconds;
            }
            break;
        // Only digit keys get here, so the entry stays numeric and at most two characters long.
        default:
            if (entry_.size() < kMaxDigits) entry_ += gateKeyLabel(key);
            break;
    }
    return state_;
}

}  // namespace kel
