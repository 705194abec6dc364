// The desktop's host services: the exit dialog, the parental gate before
// anything leaves the app, and the ad request that shows nothing.
#include <gtest/gtest.h>

#include <set>

#include "engine/log.h"
#include "platform/sdl/desktop_host.h"

namespace {
using kel::sdl::DesktopHost;

TEST(ParentalGate, OneRightAnswerAmongThreeDifferentOnes) {
    std::mt19937 rng(42);
    for (int i = 0; i < 200; ++i) {
        kel::sdl::ParentalQuestion q = kel::sdl::makeParentalQuestion(rng);
        int a = 0, b = 0;
        ASSERT_EQ(std::sscanf(q.text.c_str(), "Ask a grown-up: how much is %d x %d?", &a, &b), 2) << q.text;
        EXPECT_GE(a, 3);
        EXPECT_GE(b, 3);
        ASSERT_GE(q.correct, 0);
        ASSERT_LT(q.correct, 3);
        EXPECT_EQ(q.answers[q.correct], a * b) << q.text;
        std::set<int> distinct(q.answers, q.answers + 3);
        EXPECT_EQ(distinct.size(), 3u) << q.text;
    }
}

// A host whose dialogs answer from a script and whose browser is a list.
struct ScriptedHost {
    std::vector<std::string> opened, dialogs;
    int quits = 0;
    // What the next dialog answers: "right", "wrong", "yes", "no" or "fail".
    std::string answer;
    DesktopHost host{{"https://store/rate", "https://store/more", "https://store/share"},
                     [this](const std::string&, const std::string& text, const std::vector<std::string>& buttons) {
                         dialogs.push_back(text);
                         if (answer == "fail") return -1;
                         if (answer == "yes") return 0;
                         if (answer == "no") return 1;
                         int a = 0, b = 0;
                         std::sscanf(text.c_str(), "Ask a grown-up: how much is %d x %d?", &a, &b);
                         for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
                             bool right = buttons[i] == std::to_string(a * b);
                             if (right == (answer == "right")) return i;
                         }
                         return -1;
                     },
                     [this](const std::string& url) {
                         opened.push_back(url);
                         return true;
                     },
                     [this] { ++quits; }};
};

TEST(DesktopHost, StoreAndSharePagesOpenOnlyBehindTheParentalGate) {
    struct Case {
        const char* method;
        const char* answer;
        const char* opens;  // empty: nothing
    } cases[] = {
        {"rateUs", "right", "https://store/rate"},     {"moreGames", "right", "https://store/more"},
        {"shareApp", "right", "https://store/share"}, {"rateUs", "wrong", ""},
        {"shareApp", "wrong", ""},                     {"moreGames", "fail", ""},
    };
    for (const Case& c : cases) {
        ScriptedHost s;
        s.answer = c.answer;
        s.host.call(c.method);
        EXPECT_TRUE(s.opened.empty()) << c.method << ": nothing happens inside the game's own handler";
        s.host.runPending();
        ASSERT_EQ(s.dialogs.size(), 1u) << c.method;
        if (*c.opens) {
            ASSERT_EQ(s.opened.size(), 1u) << c.method << " with the " << c.answer << " answer";
            EXPECT_EQ(s.opened[0], c.opens);
        } else {
            EXPECT_TRUE(s.opened.empty()) << c.method << " with the " << c.answer << " answer must open nothing";
        }
        EXPECT_EQ(s.quits, 0);
    }
}

TEST(DesktopHost, ExitDialogQuitsOnlyOnYes) {
    struct Case {
        const char* answer;
        int quits;
    } cases[] = {{"yes", 1}, {"no", 0}, {"fail", 0}};
    for (const Case& c : cases) {
        ScriptedHost s;
        s.answer = c.answer;
        s.host.call("extiDialog");
        s.host.runPending();
        ASSERT_EQ(s.dialogs.size(), 1u);
        EXPECT_EQ(s.dialogs[0], "Quit?");
        EXPECT_EQ(s.quits, c.quits) << c.answer;
        EXPECT_TRUE(s.opened.empty());
    }
}

TEST(DesktopHost, FullScreenAdIsOnlyLogged) {
    std::vector<std::string> lines;
    kel::setPlatformLogSink([&](const std::string& tag, const std::string& text) { lines.push_back(tag + ": " + text); });
    ScriptedHost s;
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
    s.answer = "right";
    s.host.call("rateUs");
    s.host.call("moreGames");
    s.host.runPending();
    ASSERT_EQ(s.opened.size(), 2u);
    EXPECT_EQ(s.opened[0], "https://store/rate");
    EXPECT_EQ(s.opened[1], "https://store/more");
    s.host.runPending();
    EXPECT_EQ(s.opened.size(), 2u) << "served requests are not served again";
}

}  // namespace
