// The parental gate's rule, shared by every host: what it asks, how its
// keypad types, its lock-out, and how often a child gets through by chance
// or by a rote answer.
#include "platform/parental_gate.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

namespace kel {
namespace {

// The fixed seed makes the 100000 draws repeatable. Each draw is checked by itself, and the tally
// in `seen` then checks the spread, which no single question can show.
TEST(ParentalGate, QuestionsAreTwoDigitProductsThatTheTextDoesNotGiveAway) {
    std::mt19937 rng(1);
    std::map<int, int> seen;
    constexpr int kDraws = 100000;
    for (int i = 0; i < kDraws; ++i) {
        GateQuestion q = makeGateQuestion(rng);
        ASSERT_GE(q.left, 3);
        ASSERT_LE(q.left, 9);
        ASSERT_GE(q.right, 3);
        ASSERT_LE(q.right, 9);
        ASSERT_EQ(q.answer, q.left * q.right);
        ASSERT_GE(q.answer, 10) << "every answer takes two digits";
        ASSERT_EQ(q.text, "Ask a grown-up: how much is " + std::to_string(q.left) + " x " +
                              std::to_string(q.right) + "?");
        ASSERT_EQ(q.text.find(std::to_string(q.answer)), std::string::npos) << q.text;
        ++seen[q.answer];
    }
    // Every product of two factors 3..9 from 12 up, each about equally often
    // (1 in 25), so no answer learned by rote passes often.
    EXPECT_EQ(seen.size(), 25u);
    // An even spread puts about 4000 draws on each answer, and the bounds allow 3000 to 5000.
    // Drawing the two factors independently would fail: of the 48 ordered pairs left without 3 x
    // 3, four make 24 (about 8.3 %) and one makes 16 (about 2.1 %).
    for (const auto& [answer, count] : seen) {
        EXPECT_GT(count, kDraws * 3 / 100) << answer;
        EXPECT_LT(count, kDraws * 5 / 100) << answer << " comes up too often";
    }
}

struct Clock {
    double now = 100;
};

// The gate reads the time through a reference to the caller's clock, so the clock must outlive the
// gate; the tests declare it first. Moving `now` is how a test makes time pass without waiting.
ParentalGate gateOn(Clock& clock, uint32_t seed = 3) {
    return ParentalGate([&clock] { return clock.now; }, seed);
}

void type(ParentalGate& gate, const std::string& digits) {
    // D1 to D9 must have the values 0 to 8 in order, since '1' becomes 0 and '9' becomes 8. '0'
    // would become -1, so it is mapped by name.
    for (char c : digits) gate.press(c == '0' ? GateKey::D0 : static_cast<GateKey>(c - '1'));
}

TEST(ParentalGate, KeypadTypesTwoDigitsClearsAndChecksOnOk) {
    Clock clock;
    ParentalGate gate = gateOn(clock);
    ASSERT_EQ(gate.open(), ParentalGate::State::Asking);
    EXPECT_EQ(gate.press(GateKey::Ok), ParentalGate::State::Asking) << "OK with nothing typed is no answer";
    type(gate, "987");
    EXPECT_EQ(gate.entry(), "98") << "a third digit is ignored";
    // The entry is full at "98", so without this the right answer's digits would be ignored and OK
    // would check 98.
    gate.press(GateKey::Clear);
    EXPECT_EQ(gate.entry(), "");
    type(gate, std::to_string(gate.question().answer));
    EXPECT_EQ(gate.press(GateKey::Ok), ParentalGate::State::Passed);
    EXPECT_FALSE(gate.locked());
    EXPECT_EQ(gate.press(GateKey::D1), ParentalGate::State::Passed) << "keys after the answer change nothing";
}

TEST(ParentalGate, AWrongAnswerLocksItForHalfAMinuteButCancelDoesNot) {
    Clock clock;
    ParentalGate gate = gateOn(clock);
    gate.open();
    EXPECT_EQ(gate.press(GateKey::Cancel), ParentalGate::State::Closed);
    EXPECT_EQ(gate.open(), ParentalGate::State::Asking) << "closing without an answer does not lock";

    type(gate, gate.question().answer == 10 ? "11" : "10");
    EXPECT_EQ(gate.press(GateKey::Ok), ParentalGate::State::Failed);
    struct Step {
        double after;
        ParentalGate::State opens;
    } steps[] = {{0.5, ParentalGate::State::Locked}, {29.9, ParentalGate::State::Locked},
                 {30.1, ParentalGate::State::Asking}};
    const double failedAt = clock.now;
    for (const Step& s : steps) {
        // Offsets count from the failure, not from the step before. The gate is opened at 0.5 s
        // and 29.9 s too, so the step at 30.1 s also shows that trying a locked gate does not
        // start the wait again.
        clock.now = failedAt + s.after;
        EXPECT_EQ(gate.open(), s.opens) << s.after << " s after the wrong answer";
        EXPECT_EQ(gate.press(GateKey::D1) == ParentalGate::State::Locked, s.opens == ParentalGate::State::Locked);
    }
    EXPECT_NEAR(ParentalGate::kLockSeconds, 30.0, 1e-9);
}

// A child tapping the keypad at random, until the gate closes: the figure
// the gate is judged by.
TEST(ParentalGate, RandomTapsPassFarLessThanOnceInAHundred) {
    constexpr int kChildren = 100000;
    Clock clock;
    std::mt19937 taps(11);
    std::uniform_int_distribution<int> anyKey(0, kGateKeyCount - 1);
    int passed = 0, wrong = 0;
    ParentalGate gate = gateOn(clock, 5);
    for (int i = 0; i < kChildren; ++i) {
        clock.now += 60;  // past any lock-out: every child gets a fresh question
        ASSERT_EQ(gate.open(), ParentalGate::State::Asking);
        // An OK with nothing typed and a Clear both leave the gate asking, so the taps go on until
        // it passes, fails or is cancelled.
        while (gate.press(static_cast<GateKey>(anyKey(taps))) == ParentalGate::State::Asking) {
        }
        passed += gate.state() == ParentalGate::State::Passed;
        wrong += gate.state() == ParentalGate::State::Failed;
    }
    std::printf("[ figures  ] random taps on the keypad: %d of %d children passed (%.3f %%), %d answered wrong "
                "and were locked out, the rest pressed Cancel\n",
                passed, kChildren, 100.0 * passed / kChildren, wrong);
    EXPECT_LT(passed, kChildren / 100);
    EXPECT_GT(passed, 0) << "the simulated child never passes: the simulation is not tapping the gate";
}

}  // namespace
}  // namespace kel
