// The parental gate's rule, shared by every host: what it asks, how its
// keypad types, its growing lock-out kept on the device, and how often a
// child gets through by chance or by a rote answer.
#include "platform/parental_gate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/log.h"
#include "platform/device_store.h"

namespace kel {
namespace {

TEST(ParentalGate, QuestionsAreSumsWhoseAnswersAreAllEquallyLikelyAndNotInTheText) {
    std::mt19937 rng(1);
    std::map<int, int> seen;
    constexpr int kDraws = 280000;
    for (int i = 0; i < kDraws; ++i) {
        GateQuestion q = makeGateQuestion(rng);
        ASSERT_GE(q.left, 11);
        ASSERT_LE(q.left, 89);
        ASSERT_GE(q.right, 11);
        ASSERT_LE(q.right, 89);
        ASSERT_EQ(q.answer, q.left + q.right);
        ASSERT_EQ(q.text, "Ask a grown-up: how much is " + std::to_string(q.left) + " + " +
                              std::to_string(q.right) + "?");
        ASSERT_EQ(q.text.find(std::to_string(q.answer)), std::string::npos) << q.text;
        ++seen[q.answer];
    }
    // Every answer from 30 to 169, each about 1 time in 140: whatever a child
    // types by rote passes less than 1 time in 100, and takes two digits.
    EXPECT_EQ(seen.size(), 140u);
    EXPECT_EQ(seen.begin()->first, 30);
    EXPECT_EQ(seen.rbegin()->first, 169);
    for (const auto& [answer, count] : seen) {
        EXPECT_GT(count, kDraws / 140 * 8 / 10) << answer;
        EXPECT_LT(count, kDraws / 100) << answer << " comes up too often";
    }
}

struct Clock {
    double now = 1.8e9;  // a wall clock: seconds since 1970
};

ParentalGate gateOn(Clock& clock, DeviceStore& store, uint32_t seed = 3) {
    return ParentalGate([&clock] { return clock.now; }, seed, &store);
}

void type(ParentalGate& gate, const std::string& digits) {
    // D1 to D9 must have the values 0 to 8 in order, since '1' becomes 0 and '9' becomes 8. '0'
    // would become -1, so it is mapped by name.
    for (char c : digits) gate.press(c == '0' ? GateKey::D0 : static_cast<GateKey>(c - '1'));
}

std::string wrongAnswer(const ParentalGate& gate) { return gate.question().answer == 42 ? "43" : "42"; }

ParentalGate::State answerWrong(ParentalGate& gate) {
    type(gate, wrongAnswer(gate));
    return gate.press(GateKey::Ok);
}

TEST(ParentalGate, KeypadTypesThreeDigitsClearsAndChecksOnOk) {
    Clock clock;
    MemoryDeviceStore store;
    ParentalGate gate = gateOn(clock, store);
    ASSERT_EQ(gate.open(), ParentalGate::State::Asking);
    EXPECT_EQ(gate.press(GateKey::Ok), ParentalGate::State::Asking) << "OK with nothing typed is no answer";
    type(gate, "9876");
    EXPECT_EQ(gate.entry(), "987") << "a fourth digit is ignored";
    gate.press(GateKey::Clear);
    EXPECT_EQ(gate.entry(), "");
    type(gate, std::to_string(gate.question().answer));
    EXPECT_EQ(gate.press(GateKey::Ok), ParentalGate::State::Passed);
    EXPECT_FALSE(gate.locked());
    EXPECT_EQ(gate.press(GateKey::D1), ParentalGate::State::Passed) << "keys after the answer change nothing";
}

// Each miss in a row locks longer; Cancel is no miss; a right answer and a
// quiet day both end the streak.
TEST(ParentalGate, TheLockOutGrowsWithEveryMissInARowAndARightAnswerEndsTheStreak) {
    Clock clock;
    MemoryDeviceStore store;
    ParentalGate gate = gateOn(clock, store);
    gate.open();
    EXPECT_EQ(gate.press(GateKey::Cancel), ParentalGate::State::Closed);
    EXPECT_EQ(gate.open(), ParentalGate::State::Asking) << "closing without an answer does not lock";

    const double expected[] = {30, 60, 300, 900, 900, 900};
    for (int miss = 1; miss <= 6; ++miss) {
        ASSERT_EQ(gate.open(), ParentalGate::State::Asking) << "miss " << miss;
        ASSERT_EQ(answerWrong(gate), ParentalGate::State::Failed);
        const double failedAt = clock.now, lock = expected[miss - 1];
        EXPECT_DOUBLE_EQ(gate.secondsLocked(), lock) << "after miss " << miss;
        for (double after : {0.5, lock - 0.1}) {
            clock.now = failedAt + after;
            EXPECT_EQ(gate.open(), ParentalGate::State::Locked) << after << " s after miss " << miss;
            EXPECT_EQ(gate.press(GateKey::D1), ParentalGate::State::Locked) << "a locked gate takes no keys";
        }
        clock.now = failedAt + lock + 0.1;
    }
    EXPECT_DOUBLE_EQ(ParentalGate::kLockSeconds, 30.0);

    // A right answer: the next miss locks for half a minute again.
    ASSERT_EQ(gate.open(), ParentalGate::State::Asking);
    type(gate, std::to_string(gate.question().answer));
    ASSERT_EQ(gate.press(GateKey::Ok), ParentalGate::State::Passed);
    EXPECT_FALSE(store.read(kGateLockKey)) << "the streak's record outlives the right answer";
    gate.open();
    answerWrong(gate);
    EXPECT_DOUBLE_EQ(gate.secondsLocked(), 30);

    // Two more misses, then a day without one: the streak starts again.
    clock.now += 31;
    gate.open();
    answerWrong(gate);
    EXPECT_DOUBLE_EQ(gate.secondsLocked(), 60);
    clock.now += 60 + kGateStreakForgottenAfter + 1;
    gate.open();
    answerWrong(gate);
    EXPECT_DOUBLE_EQ(gate.secondsLocked(), 30) << "a day later the streak is forgotten";
}

// A reload, a new tab or a restart is a new gate on the same device: it
// finds the lock; and a question opened in another window before the miss
// is not answered after it.
TEST(ParentalGate, TheLockIsKeptOnTheDeviceForEveryNewGateAndEveryOpenWindow) {
    Clock clock;
    MemoryDeviceStore store;
    ParentalGate before = gateOn(clock, store, 1), tab = gateOn(clock, store, 2);
    ASSERT_EQ(before.open(), ParentalGate::State::Asking);
    ASSERT_EQ(tab.open(), ParentalGate::State::Asking);
    ASSERT_EQ(answerWrong(before), ParentalGate::State::Failed);
    ASSERT_TRUE(store.read(kGateLockKey));
    EXPECT_EQ(*store.read(kGateLockKey), encodeGateLock(before.lock()));

    type(tab, std::to_string(tab.question().answer));
    EXPECT_EQ(tab.press(GateKey::Ok), ParentalGate::State::Locked)
        << "the other window's open question is one more try past the lock";

    clock.now += 10;
    ParentalGate reloaded = gateOn(clock, store, 9);
    EXPECT_EQ(reloaded.open(), ParentalGate::State::Locked);
    EXPECT_NEAR(reloaded.secondsLocked(), 20, 1e-6);
    clock.now += 21;
    ParentalGate restarted = gateOn(clock, store, 10);
    ASSERT_EQ(restarted.open(), ParentalGate::State::Asking);
    answerWrong(restarted);
    EXPECT_DOUBLE_EQ(restarted.secondsLocked(), 60) << "the streak is the device's, not the gate's";
}

// A store that refuses writes (private browsing, a read-only folder): the
// lock holds in memory, logged once.
class RefusingStore final : public DeviceStore {
public:
    std::optional<std::string> read(std::string_view) override { return std::nullopt; }
    bool write(std::string_view, std::string_view) override { return false; }
    bool remove(std::string_view) override { return false; }
};

TEST(ParentalGate, AStoreThatRefusesWritesKeepsTheLockInMemory) {
    std::vector<std::string> lines;
    setPlatformLogSink([&](const std::string& tag, const std::string& text) { lines.push_back(tag + ": " + text); });
    Clock clock;
    RefusingStore store;
    ParentalGate gate = gateOn(clock, store);
    for (double lock : {30, 60, 300}) {
        gate.open();
        ASSERT_EQ(answerWrong(gate), ParentalGate::State::Failed);
        clock.now += lock - 1;
        EXPECT_EQ(gate.open(), ParentalGate::State::Locked);
        clock.now += 2;
    }
    setPlatformLogSink(nullptr);
    ASSERT_EQ(lines.size(), 1u) << "the refusal is logged once";
    EXPECT_NE(lines[0].find("kept in memory"), std::string::npos) << lines[0];
}

// The clock turned back before the lock's start does not end the lock.
TEST(ParentalGate, TurningTheClockBackDoesNotShortenTheLock) {
    Clock clock;
    MemoryDeviceStore store;
    ParentalGate gate = gateOn(clock, store);
    gate.open();
    answerWrong(gate);
    clock.now -= 3 * 86400;
    ParentalGate reloaded = gateOn(clock, store);
    EXPECT_EQ(reloaded.open(), ParentalGate::State::Locked);
    EXPECT_NEAR(reloaded.secondsLocked(), 30, 1e-6);
    clock.now += 29;
    EXPECT_EQ(gateOn(clock, store).open(), ParentalGate::State::Locked);
    clock.now += 2;
    EXPECT_EQ(gateOn(clock, store).open(), ParentalGate::State::Asking);
}

TEST(ParentalGate, TheLockRecordIsOneLineOfWholeMillisecondsAndABrokenOneIsNone) {
    const GateLock lock{3, 1767520000.25, 1767520300.25};
    EXPECT_EQ(encodeGateLock(lock), "1 3 1767520000250 1767520300250\n");
    ASSERT_TRUE(decodeGateLock(encodeGateLock(lock)));
    EXPECT_EQ(*decodeGateLock(encodeGateLock(lock)), lock);
    for (const char* broken : {"", "\n", "1 3 1767520000250 1767520300250", "2 3 1767520000250 1767520300250\n",
                               "1 0 1 2\n", "1 -3 1 2\n", "1 3 5 4\n", "1 3 1767520000250 1767520300250\nx",
                               "1  3 1 2\n", "1 3 1 2 \n", "1 99999999999999999999 1 2\n", "one two\n",
                               "1 3 0 900001\n"})
        EXPECT_FALSE(decodeGateLock(broken)) << '"' << broken << '"';

    // A broken record, or one asking for a lock the rule never makes, is no
    // record: nothing in the store can lock the gate for ever.
    Clock clock;
    MemoryDeviceStore store;
    for (const char* planted : {"1 3 0 99999999999999999\n", "garbage"}) {
        store.write(kGateLockKey, planted);
        EXPECT_EQ(gateOn(clock, store).open(), ParentalGate::State::Asking) << planted;
    }
    store.write(kGateLockKey, encodeGateLock({4, clock.now - 100, clock.now + 800}));
    EXPECT_EQ(gateOn(clock, store).open(), ParentalGate::State::Locked) << "a lock of the rule's own is kept";
}

TEST(ParentalGate, TheLockedTextSaysSecondsThenMinutes) {
    struct Case {
        double seconds;
        const char* when;
    } cases[] = {{30, "30 seconds"}, {30.0004, "30 seconds"}, {10.2, "11 seconds"}, {60, "60 seconds"},
                 {118.5, "119 seconds"}, {119.5, "2 minutes"}, {300, "5 minutes"}, {899.2, "15 minutes"}, {241, "5 minutes"}};
    for (const Case& c : cases)
        EXPECT_EQ(gateLockedText(c.seconds),
                  std::string("That was not right. Ask a grown-up: the question comes back in ") + c.when + ".")
            << c.seconds;
}

// A child tapping the keypad at random, until the gate closes: the figure
// the gate is judged by. Each child is a device of its own.
TEST(ParentalGate, RandomTapsPassFarLessThanOnceInAHundred) {
    constexpr int kChildren = 100000;
    Clock clock;
    std::mt19937 taps(11);
    std::uniform_int_distribution<int> anyKey(0, kGateKeyCount - 1);
    int passed = 0, wrong = 0;
    for (int i = 0; i < kChildren; ++i) {
        MemoryDeviceStore device;
        ParentalGate gate = gateOn(clock, device, static_cast<uint32_t>(i));
        ASSERT_EQ(gate.open(), ParentalGate::State::Asking);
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

// The child of the rule: one answer typed every time, the page reloaded
// after every miss (a new gate on the same device), back at the gate the
// moment the lock ends, five seconds to type. The expected time to get
// through, from the rule: E = sum over k >= 1 of (1 - p)^k (lock after the
// k-th miss + 5 s), with p = 1/140; and the same played out.
TEST(ParentalGate, AChildRepeatingOneAnswerAndReloadingNeedsMoreThanAnHour) {
    constexpr double kTyping = 5, p = 1.0 / (kGateMaxAnswer - kGateMinAnswer + 1);
    double expected = kTyping;
    for (int k = 1; k < 20000; ++k) expected += std::pow(1 - p, k) * (gateLockSeconds(k) + kTyping);

    constexpr int kChildren = 3000;
    double total = 0;
    int firstHour = 0;
    for (int c = 0; c < kChildren; ++c) {
        Clock clock;
        MemoryDeviceStore device;
        const double start = clock.now;
        for (uint32_t visit = 0;; ++visit) {
            ParentalGate gate = gateOn(clock, device, static_cast<uint32_t>(c) * 100003u + visit);
            ASSERT_EQ(gate.open(), ParentalGate::State::Asking);
            clock.now += kTyping;
            type(gate, "42");
            if (gate.press(GateKey::Ok) == ParentalGate::State::Passed) break;
            clock.now += gate.secondsLocked();
        }
        total += clock.now - start;
        firstHour += clock.now - start < 3600;
    }
    const double mean = total / kChildren;
    std::printf("[ figures  ] one answer typed again and again, reloading after every miss: expected %.0f s "
                "(%.1f h) from the rule, %.0f s (%.1f h) on average over %d children, %.1f %% through within "
                "the first hour\n",
                expected, expected / 3600, mean, mean / 3600, kChildren, 100.0 * firstHour / kChildren);
    EXPECT_GT(expected, 3600);
    EXPECT_GT(mean, 3600);
    EXPECT_NEAR(mean, expected, expected * 0.1) << "the played-out children do not follow the rule";
}

}  // namespace
}  // namespace kel
