// The desktop's host services: the exit dialog, the parental gate before
// anything leaves the app, and the ad request that shows nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/log.h"
#include "platform/device_store.h"
#include "platform/sdl/desktop_host.h"

namespace {
using kel::sdl::DesktopHost;

using Buttons = std::vector<std::string>;
// Picks a button for a dialog (its text and buttons): an index, or -1 to close it.
using Player = std::function<int(const std::string& text, const Buttons& buttons)>;

// The right answer to the gate's question, or "" when the text asks none.
std::string rightAnswer(const std::string& text) {
    int a = 0, b = 0;
    auto at = text.find("how much is ");
    if (at == std::string::npos || std::sscanf(text.c_str() + at, "how much is %d + %d?", &a, &b) != 2) return "";
    return std::to_string(a + b);
}

int indexOf(const Buttons& buttons, const std::string& label) {
    auto it = std::find(buttons.begin(), buttons.end(), label);
    return it == buttons.end() ? -1 : static_cast<int>(it - buttons.begin());
}

// A grown-up typing `answer` (the right one when empty) digit by digit, then
// OK; on a dialog that is not the gate's keypad it presses the first button.
Player grownUp(std::string answer = "") {
    auto typed = std::make_shared<size_t>(0);
    return [answer, typed](const std::string& text, const Buttons& buttons) {
        if (indexOf(buttons, "OK") < 0 || buttons.size() == 1) {
            *typed = 0;
            return 0;
        }
        std::string want = answer.empty() ? rightAnswer(text) : answer;
        if (*typed < want.size()) {
            int key = indexOf(buttons, std::string(1, want[*typed]));
            if (key < 0) {  // on the keypad's other page
                for (size_t i = 0; i < buttons.size(); ++i)
                    if (buttons[i].find('>') != std::string::npos || buttons[i].find('<') != std::string::npos)
                        return static_cast<int>(i);
                return -1;
            }
            ++*typed;
            return key;
        }
        *typed = 0;
        return indexOf(buttons, "OK");
    };
}

// The host with a player at its dialogs, a list for a browser, a clock the
// test moves and a device of its own (where the gate keeps its lock).
struct ScriptedHost {
    Player player;
    std::vector<std::string> opened, dialogs;
    int quits = 0;
    double now = 1000.0;
    kel::MemoryDeviceStore device;
    DesktopHost host{{"https://store/rate", "https://store/more", "https://store/share"},
                     [this](const std::string&, const std::string& text, const Buttons& buttons) {
                         dialogs.push_back(text);
                         return player(text, buttons);
                     },
                     [this](const std::string& url) {
                         opened.push_back(url);
                         return true;
                     },
                     [this] { ++quits; },
                     [this] { return now; },
                     &device};
    // The game asks for a page and the frame loop serves it.
    bool opens(const char* method) {
        size_t before = opened.size();
        host.call(method);
        host.runPending();
        return opened.size() > before;
    }
};

TEST(DesktopHost, StoreAndSharePagesOpenOnlyWhenTheGateIsAnswered) {
    struct Case {
        const char* method;
        const char* opens;
    } cases[] = {{"rateUs", "https://store/rate"}, {"moreGames", "https://store/more"}, {"shareApp", "https://store/share"}};
    for (const Case& c : cases) {
        ScriptedHost s;
        s.player = grownUp();
        s.host.call(c.method);
        EXPECT_TRUE(s.dialogs.empty()) << c.method << ": nothing happens inside the game's own handler";
        s.host.runPending();
        ASSERT_EQ(s.opened, std::vector<std::string>{c.opens}) << c.method;
        EXPECT_EQ(s.dialogs[0].find("Ask a grown-up: how much is "), 0u) << s.dialogs[0];
        EXPECT_EQ(s.quits, 0);
    }
}

TEST(DesktopHost, AWrongAnswerOrClosingTheGateOpensNothing) {
    struct Case {
        const char* what;
        Player player;
    } cases[] = {
        {"a wrong answer", grownUp("10")},
        {"the dialog closed", [](const std::string&, const Buttons&) { return -1; }},
        {"Cancel", [](const std::string&, const Buttons& b) { return indexOf(b, "Cancel") >= 0 ? indexOf(b, "Cancel") : 0; }},
    };
    for (const Case& c : cases) {
        ScriptedHost s;
        s.player = c.player;
        EXPECT_FALSE(s.opens("rateUs")) << c.what;
        EXPECT_FALSE(s.opens("shareApp")) << c.what;
    }
}

// Escape presses a dialog's last button, so the last one must be the one
// that closes without doing anything; and SDL's X11 message box refuses more
// than 8 buttons, so no dialog may have more.
TEST(DesktopHost, EveryDialogEndsWithTheButtonThatClosesItAndHasAtMostEight) {
    ScriptedHost s;
    std::vector<Buttons> seen;
    Player answer = grownUp("10");
    s.player = [&](const std::string& text, const Buttons& buttons) {
        seen.push_back(buttons);
        return answer(text, buttons);
    };
    s.opens("rateUs");     // keypad, then the lock-out notice
    s.opens("moreGames");  // the lock-out notice alone
    s.player = [&](const std::string&, const Buttons& buttons) {
        seen.push_back(buttons);
        return 1;
    };
    s.host.call("extiDialog");
    s.host.runPending();
    ASSERT_GE(seen.size(), 4u);
    for (const Buttons& b : seen) {
        const std::string& last = b.back();
        EXPECT_TRUE(last == "Cancel" || last == "No" || (last == "OK" && b.size() == 1)) << "ends with " << last;
        EXPECT_LE(b.size(), 8u) << "SDL cannot show a message box with " << b.size() << " buttons";
    }
}

TEST(DesktopHost, AWrongAnswerLocksTheGateForHalfAMinute) {
    ScriptedHost s;
    s.player = grownUp("10");
    EXPECT_FALSE(s.opens("rateUs"));
    s.player = grownUp();
    struct Step {
        double after;  // seconds since the wrong answer
        bool opens;
    } steps[] = {{1, false}, {29, false}, {30.5, true}};
    double wrongAt = s.now;
    for (const Step& step : steps) {
        s.now = wrongAt + step.after;
        s.dialogs.clear();
        EXPECT_EQ(s.opens("moreGames"), step.opens) << step.after << " s after";
        if (!step.opens) {
            ASSERT_EQ(s.dialogs.size(), 1u);
            EXPECT_NE(s.dialogs[0].find("seconds"), std::string::npos) << s.dialogs[0];
        }
    }
}

// Children tapping at random: each dialog gets a random button, and a child
// gives up (closes it) after 200 taps.
Player randomTaps(std::mt19937& rng) {
    auto taps = std::make_shared<int>(0);
    return [&rng, taps](const std::string&, const Buttons& buttons) {
        if (++*taps > 200) return -1;
        return std::uniform_int_distribution<int>(0, static_cast<int>(buttons.size()) - 1)(rng);
    };
}

TEST(DesktopHost, RandomTapsPassTheGateFarLessThanOnceInAHundred) {
    constexpr int kChildren = 20000;
    std::mt19937 rng(7);
    int passed = 0, passedInThreeTries = 0;
    for (int i = 0; i < kChildren; ++i) {
        ScriptedHost s;
        s.player = randomTaps(rng);
        bool first = s.opens("moreGames");
        passed += first;
        // Two more tries straight away, as a child would.
        bool any = first || s.opens("moreGames") || s.opens("moreGames");
        passedInThreeTries += any;
    }
    std::printf("[ figures  ] random taps on the desktop gate: %d of %d children passed (%.3f %%), "
                "%d within three tries in a row (%.3f %%)\n",
                passed, kChildren, 100.0 * passed / kChildren, passedInThreeTries,
                100.0 * passedInThreeTries / kChildren);
    EXPECT_LT(passed, kChildren / 100);
    EXPECT_LT(passedInThreeTries, kChildren / 100) << "three quick tries must not add up";
}

// A child who learned a rule: always the same button, or the button whose
// number is the middle, smallest or largest of those shown (giving up after
// 60 taps).
TEST(DesktopHost, NoButtonPositionOrValueGivesTheAnswerAway) {
    auto byValue = [](int rank) {
        return [rank](const std::string&, const Buttons& b) {
            std::vector<std::pair<int, int>> numbers;  // value, index
            for (size_t i = 0; i < b.size(); ++i)
                if (!b[i].empty() && std::isdigit(static_cast<unsigned char>(b[i][0])))
                    numbers.push_back({std::stoi(b[i]), static_cast<int>(i)});
            if (numbers.empty()) return 0;
            std::sort(numbers.begin(), numbers.end());
            size_t at = rank < 0 ? 0 : rank > 0 ? numbers.size() - 1 : numbers.size() / 2;
            return numbers[at].second;
        };
    };
    struct Rule {
        const char* name;
        std::function<Player()> make;
    } rules[] = {
        {"first button", [] { return [](const std::string&, const Buttons&) { return 0; }; }},
        {"second button", [] { return [](const std::string&, const Buttons& b) { return b.size() > 1 ? 1 : 0; }; }},
        {"third button", [] { return [](const std::string&, const Buttons& b) { return b.size() > 2 ? 2 : 0; }; }},
        {"middle number", [&] { return byValue(0); }},
        {"smallest number", [&] { return byValue(-1); }},
        {"largest number", [&] { return byValue(1); }},
    };
    constexpr int kTries = 2000;
    for (const Rule& r : rules) {
        int passed = 0;
        for (int i = 0; i < kTries; ++i) {
            ScriptedHost s;
            auto taps = std::make_shared<int>(0);
            Player rule = r.make();
            s.player = [rule, taps](const std::string& text, const Buttons& b) {
                return ++*taps > 60 ? -1 : rule(text, b);
            };
            passed += s.opens("rateUs");
        }
        EXPECT_LT(passed, kTries / 20) << "the rule \"" << r.name << "\" passed " << passed << " of " << kTries;
    }
}

TEST(DesktopHost, ExitDialogQuitsOnlyOnYes) {
    struct Case {
        int pressed;
        int quits;
    } cases[] = {{0, 1}, {1, 0}, {-1, 0}};
    for (const Case& c : cases) {
        ScriptedHost s;
        s.player = [&](const std::string&, const Buttons&) { return c.pressed; };
        s.host.call("extiDialog");
        s.host.runPending();
        ASSERT_EQ(s.dialogs.size(), 1u);
        EXPECT_EQ(s.dialogs[0], "Quit?");
        EXPECT_EQ(s.quits, c.quits) << c.pressed;
        EXPECT_TRUE(s.opened.empty());
    }
}

TEST(DesktopHost, FullScreenAdIsOnlyLogged) {
    std::vector<std::string> lines;
    kel::setPlatformLogSink([&](const std::string& tag, const std::string& text) { lines.push_back(tag + ": " + text); });
    ScriptedHost s;
    s.player = grownUp();
    s.host.call("showFullAd");
    s.host.runPending();
    kel::setPlatformLogSink(nullptr);
    EXPECT_TRUE(s.dialogs.empty());
    EXPECT_TRUE(s.opened.empty());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("showFullAd"), std::string::npos) << lines[0];
}

TEST(DesktopHost, ARequestMadeTwiceIsServedTwiceInOrder) {
    ScriptedHost s;
    s.player = grownUp();
    s.host.call("rateUs");
    s.host.call("moreGames");
    s.host.runPending();
    EXPECT_EQ(s.opened, (std::vector<std::string>{"https://store/rate", "https://store/more"}));
    s.host.runPending();
    EXPECT_EQ(s.opened.size(), 2u) << "served requests are not served again";
}

}  // namespace
