// The end of every surgery, played through the runner: what the scene does
// at its last step stays as it was (the panel opens, the same sounds in the
// same order), and the patient's finale follows it: confetti, the
// before/after card, the fanfare and the patient's "Thank you!".
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "sim/surgery_steps.h"

using simtest::Box;
using simtest::Json;
using simtest::kFrame;
using simtest::Trace;

namespace {

// The finale's own timing (src/game/surgery/finale.h): card and confetti
// 0.5 s after the panel opens, the fanfare at 1.0 s, the thanks at 2.6 s,
// the sticker at 7.0 s, once the dance is over, which reaches the book 2.0 s later.
constexpr double kCardAt = 0.5, kFanfareAt = 1.0, kThanksAt = 2.6, kStickerAt = 7.0, kStickerFlight = 2.0;

const std::vector<std::string> kPraise = {"I like it.mp3", "Cool!.mp3", "Fantastic!.mp3", "Perfect.mp3", "nice.mp3"};
bool isPraise(const std::string& f) { return std::find(kPraise.begin(), kPraise.end(), f) != kPraise.end(); }

bool overlap(const Box& a, const Box& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// One surgery's ending: a run through its last step (`from`: a time before
// that step), and what the scene did at that moment before the finale.
struct Ending {
    const char* name;
    std::function<simtest::Session(double& from)> play;
    // The ending as it was before the finale, in trace order from the
    // panel's tap on: where the last step has one, its star ring, glitter and
    // a praise word ("praise" stands for any of them).
    std::vector<std::string> ending;
    const char* before;
    const char* after;
    // The scene shows the whole patient, whose eyes open.
    bool wholePatient;
    // A close-up's feature in its happy moment, and the node of the scene it
    // replaces; null where the patient is seen whole.
    const char* joy = nullptr;
    const char* replaced = nullptr;
};

const std::vector<std::string> kRingEnding = {"sound Tap.mp3", "sound spa_glitter.mp3", "particle yanhua.plist",
                                              "sound praise"};

void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

double endTime(const simtest::Session& s) { return (*s.look().lastDump())["t"].get<double>(); }

std::vector<Ending> endings() {
    return {
        {"face",
         [](double& from) {
             simtest::Session s(simtest::face::kScene);
             from = 0;
             simtest::face::play(s);  // ends after the last pimple is cleaned with the bud
             return s;
         },
         kRingEnding, "Finale_Face_Before.png", "Finale_Face_After.png", true},
        {"eye close-up",
         [](double& from) {
             simtest::Session s(simtest::eyeZoom::kScene);
             simtest::eyeZoom::playUpToPlate(s);
             from = endTime(s);
             simtest::eyeZoom::clearLashes(s);
             return s;
         },
         kRingEnding, "Finale_Eye_Before.png", "Finale_Eye_After.png", false, "Finale_Eye_Open.png", "eyeLashSprite"},
        {"lips close-up",
         [](double& from) {
             simtest::Session s(simtest::lipsZoom::kScene);
             from = 0;
             simtest::lipsZoom::play(s);  // ends with the fourth stitch's press
             return s;
         },
         {"sound Tap.mp3"}, "Finale_Lips_Before.png", "Finale_Lips_After.png", false, "Finale_Lips_Smile.png", "lipsSprite"},
    };
}

class Finale : public ::testing::TestWithParam<Ending> {};

TEST_P(Finale, FollowsTheUnchangedEndingWithConfettiCardFanfareAndThanks) {
    const Ending& e = GetParam();
    double from = 0;
    simtest::Session s = e.play(from);
    s.wait(kStickerAt + kStickerFlight + 1.2 + 0.3);  // the lips' panel opens 1.2 s after the last stitch
    Trace t = s.look();
    ASSERT_EQ(t.exitCode, 0) << t.errors;

    // The panel opens: its tap is the last Tap.mp3 of the run.
    size_t panelIndex = t.events.size();
    for (size_t i = 0; i < t.events.size(); ++i)
        if (t.events[i]["ev"] == "sfx_play" && t.events[i]["file"] == "Tap.mp3" && t.events[i]["t"] >= from)
            panelIndex = i;
    ASSERT_LT(panelIndex, t.events.size()) << "the settings panel did not open";
    double panel = t.events[panelIndex]["t"].get<double>();

    // From the panel's tap on, in trace order: the ending's own sounds and
    // star ring as before, then the finale's confetti, fanfare and thanks.
    std::vector<std::string> order;
    for (size_t i = panelIndex; i < t.events.size(); ++i) {
        const Json& ev = t.events[i];
        if (ev["ev"] == "sfx_play") {
            std::string f = ev["file"].get<std::string>();
            order.push_back("sound " + (isPraise(f) ? std::string("praise") : f));
        } else if (ev["ev"] == "particle") {
            order.push_back("particle " + ev["file"].get<std::string>());
        }
    }
    std::vector<std::string> expected = e.ending;
    for (const char* added : {"particle dress.plist", "sound finale_fanfare.mp3", "sound thank_you.mp3",
                              // the sticker pops up with a sparkle and rings in the book
                              "sound sticker_pop.mp3", "particle Tool_Completion.plist", "sound Tap sound.mp3"})
        expected.push_back(added);
    EXPECT_EQ(order, expected);

    auto timeOf = [&t, panelIndex](const std::string& ev, const std::string& file) {
        for (size_t i = panelIndex; i < t.events.size(); ++i)
            if (t.events[i]["ev"] == ev && t.events[i]["file"] == file) return t.events[i]["t"].get<double>();
        return -1.0;
    };
    EXPECT_NEAR(timeOf("particle", "dress.plist"), panel + kCardAt, 2 * kFrame);
    EXPECT_NEAR(timeOf("sfx_play", "finale_fanfare.mp3"), panel + kFanfareAt, 2 * kFrame);
    EXPECT_NEAR(timeOf("sfx_play", "thank_you.mp3"), panel + kThanksAt, 2 * kFrame);
    EXPECT_NEAR(timeOf("sfx_play", "sticker_pop.mp3"), panel + kStickerAt, 2 * kFrame);
    EXPECT_NEAR(timeOf("sfx_play", "Tap sound.mp3"), panel + kStickerAt + kStickerFlight, 2 * kFrame);

    // The card shows the patient as they came in and as they leave.
    Json card = t.get("finaleCard");
    EXPECT_EQ(card["image"], "Finale_Card.png");
    EXPECT_EQ(t.get("finaleBefore")["image"], e.before);
    EXPECT_EQ(t.get("finaleAfter")["image"], e.after);
    for (const char* name : {"finaleCard", "finaleBefore", "finaleAfter"}) {
        Json n = t.get(name);
        EXPECT_TRUE(n["visible"].get<bool>()) << name;
        EXPECT_EQ(n["actions"], 0) << name << " has come to rest";
    }
    // The before portrait on the left, the after on the right, both on the card.
    Box c = simtest::world(card), b = simtest::world(t.get("finaleBefore")), a = simtest::world(t.get("finaleAfter"));
    EXPECT_LT(b.x + b.w / 2, a.x + a.w / 2);
    EXPECT_TRUE(b.x >= c.x && b.x + b.w <= c.x + c.w && a.x >= c.x && a.x + a.w <= c.x + c.w);
    EXPECT_TRUE(c.x >= 0 && c.x + c.w <= 768 && c.y >= 0 && c.y + c.h <= 1024) << "the card is on screen";
    // Nothing of the open panel is covered by the card.
    for (int i = 1; i <= 5; ++i) {
        const Json* button = t.node("buttonMenus[" + std::to_string(i) + "]");
        ASSERT_NE(button, nullptr) << "panel button " << i;
        EXPECT_FALSE(overlap(c, simtest::world(*button))) << "the card covers panel button " << i;
    }

    if (e.wholePatient) {
        EXPECT_FALSE(t.get("eyeCloseSprite")["visible"].get<bool>()) << "the patient's eyes are still closed";
        EXPECT_EQ(t.get("patientLayer")["actions"], 0) << "the patient's bounce has ended";
    }
}

TEST_P(Finale, TurnsTheCloseUpsFeatureHappyWithABounce) {
    // Frame by frame from the last step until well after the finale has
    // settled: the lips' panel opens 1.2 s late, then the card at 0.5 s.
    const Ending& e = GetParam();
    double from = 0;
    simtest::Session s = e.play(from);
    for (int i = 0; i < 200; ++i) s.frames(1).snapshot();
    Trace t = s.run();
    ASSERT_EQ(t.exitCode, 0) << t.errors;

    auto find = [](const Json& dump, const std::string& name) -> const Json* {
        for (const Json& n : dump["nodes"])
            if (n["name"] == name) return &n;
        return nullptr;
    };
    std::vector<Json> dumps = t.of("dump", from);
    ASSERT_FALSE(dumps.empty());
    if (!e.joy) {
        for (const Json& d : dumps) EXPECT_EQ(find(d, "finaleJoy"), nullptr) << "at t " << d["t"];
        return;
    }
    size_t first = dumps.size();
    for (size_t i = 0; i < dumps.size() && first == dumps.size(); ++i)
        if (find(dumps[i], "finaleJoy")) first = i;
    ASSERT_LT(first, dumps.size()) << "the close-up's feature never turns happy";
    const Json& appears = *find(dumps[first], "finaleJoy");
    EXPECT_LT(appears["opacity"].get<int>(), 255) << "it fades in";
    ASSERT_NE(find(dumps[first], e.replaced), nullptr) << e.replaced;
    EXPECT_EQ(appears["parent"], (*find(dumps[first], e.replaced))["parent"]) << "drawn with what it replaces";

    const Json& rest = *find(dumps.back(), "finaleJoy");
    EXPECT_EQ(rest["image"], e.joy);
    EXPECT_TRUE(rest["visible"].get<bool>());
    EXPECT_EQ(rest["opacity"], 255);
    EXPECT_EQ(rest["actions"], 0) << "its bounce has ended";
    double widest = 0;
    for (size_t i = first; i < dumps.size(); ++i) widest = std::max(widest, (*find(dumps[i], "finaleJoy"))["sx"].get<double>());
    EXPECT_GT(widest, rest["sx"].get<double>() * 1.05) << "it bounces";

    // What it replaces is hidden once it covers it, and lies under it.
    const Json* old = find(dumps.back(), e.replaced);
    ASSERT_NE(old, nullptr) << e.replaced;
    EXPECT_FALSE((*old)["visible"].get<bool>()) << e.replaced << " still shows";
    EXPECT_TRUE((*find(dumps[first], e.replaced))["visible"].get<bool>()) << "hidden before it is covered";
    Box j = simtest::world(rest);
    simtest::Point c = simtest::worldCentre(*old);
    EXPECT_TRUE(c.x > j.x && c.x < j.x + j.w && c.y > j.y && c.y < j.y + j.h) << "it is not over " << e.replaced;
}

TEST_P(Finale, LeavesThePanelWorking) {
    // The card lies above the tray, not the panel: home still leads back to the selection screen.
    const Ending& e = GetParam();
    double from = 0;
    simtest::Session s = e.play(from);
    s.wait(kThanksAt + 0.5);
    s.tap(simtest::worldCentre(s.node("homeButton"))).wait(1);
    Trace t = s.run();
    ASSERT_EQ(t.exitCode, 0) << t.errors;
    EXPECT_EQ(t.scenes().back(), "Level_Screen");
}

// Runs of this scope are shown on a surface of the given shape.
struct PhoneShape {
    PhoneShape(int w, int h) { simtest::setDefaultSurface(w, h); }
    ~PhoneShape() { simtest::setDefaultSurface(0, 0); }
};

// The payoff as a child sees it on a phone: from the card on, the whole happy
// patient dances, so no two shots 0.25 s apart are the same for five seconds.
TEST_P(Finale, TheWholeHappyPatientMovesInEveryFrameForFiveSeconds) {
    const Ending& e = GetParam();
    PhoneShape shape(390, 844);
    double from = 0;
    simtest::Session s = e.wholePatient ? simtest::Session(simtest::face::kScene) : e.play(from);
    if (e.wholePatient) {
        // The face's playthrough waits on past its last step: here the shots
        // start with it.
        simtest::face::inject(s);
        simtest::face::treatAll(s, "laserIcon", "laserSpots");
        simtest::face::treatAll(s, "creamIcon", "laserSpots");
        s.wait(1.0);
        simtest::face::treatAll(s, "pimpleRemoverIcon", "pimples");
        simtest::treatSpots(s, "budsIcon", "pimples", 3);
    }
    const std::string dir = (std::filesystem::temp_directory_path() /
                             ("kelmora-finale-" + std::to_string(getpid()) + "-" + std::string(1, e.name[0])))
                                .string();
    std::filesystem::create_directories(dir);
    const double first = s.scriptTime();
    constexpr int kShots = 36;  // 9 s
    for (int i = 0; i < kShots; ++i) s.wait(0.25).add("shot " + dir + "/" + std::to_string(i) + ".png").snapshot();
    Trace t = s.run();
    ASSERT_EQ(t.exitCode, 0) << t.errors;
    double card = simtest::firstTime(t, "particle", first - 3, "file", "dress.plist");
    ASSERT_GE(card, 0) << "no finale";
    auto bytes = [&dir](int i) {
        std::ifstream in(dir + "/" + std::to_string(i) + ".png", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    int pairs = 0, moving = 0;
    for (int i = 1; i < kShots; ++i) {
        double at = first + 0.25 * (i + 1);
        if (at <= card + 0.25 || at > card + 5.0 + 1e-6) continue;
        ++pairs;
        if (bytes(i - 1) != bytes(i)) ++moving;
        else ADD_FAILURE() << "still from " << at - 0.25 - card << " s to " << at - card << " s after the card";
    }
    std::filesystem::remove_all(dir);
    EXPECT_GE(pairs, 19);
    EXPECT_EQ(moving, pairs);

    // The patient stands whole in the upper screen: the dancing figure is
    // the scene's own, or one brought in over the close-up.
    const Json* dancer = t.node(e.wholePatient ? "patientBody" : "finalePatient");
    ASSERT_NE(dancer, nullptr);
    EXPECT_TRUE((*dancer)["visible"].get<bool>());
}

// On every shape, the card stands above the tray and leaves all of it in sight.
TEST_P(Finale, TheCardNeverCoversTheTray) {
    const Ending& e = GetParam();
    for (auto [w, h] : {std::pair{390, 844}, std::pair{768, 1024}, std::pair{1024, 768}, std::pair{1170, 2532}}) {
        PhoneShape shape(w, h);
        double from = 0;
        simtest::Session s = e.play(from);
        s.wait(kThanksAt + 2);
        Trace t = s.look();
        ASSERT_EQ(t.exitCode, 0) << t.errors;
        Box card = simtest::world(t.get("finaleCard")), tray = simtest::world(t.get("bottomPanelSprite"));
        EXPECT_GE(card.y, tray.y + tray.h) << w << " x " << h << ": the card reaches down onto the tray";
        EXPECT_GT(card.w, 150) << "a card still big enough to read";
    }
}

INSTANTIATE_TEST_SUITE_P(EverySurgery, Finale, ::testing::ValuesIn(endings()),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                             std::string n = info.param.name;
                             std::replace_if(n.begin(), n.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
                             return n;
                         });

}  // namespace
