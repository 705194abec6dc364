// The sticker book as a child meets it: a surgery played to its end leaves
// that patient's sticker in the book, the book button of the finale opens
// the book on that surgery's page, the arrows and a swipe turn the pages,
// home and the back key go back where the book was opened from, and only a
// grown-up past the parental gate can empty it. Every touch goes to the
// middle of what the dump says is drawn there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "sim/surgery_steps.h"

using simtest::Json;
using simtest::Session;
using simtest::Trace;

namespace {

// The finale's sticker starts 7.0 s after the panel opens (the dance is over)
// and is in the book 2.0 s later.
constexpr double kStickerInBook = 7.0 + 2.0 + 0.3;

std::string sticker(int place) { return "stickerSprites[" + std::to_string(place) + "]"; }
int opacity(const Json& n) { return n["opacity"].get<int>(); }

// The face surgery played to its end, its sticker in the book.
Session faceSurgeryDone(simtest::RunOptions options = simtest::RunOptions(simtest::face::kScene)) {
    Session s(options);
    s.wait(2.2);
    simtest::face::play(s);
    s.wait(kStickerInBook);
    return s;
}

TEST(StickerBook, TheFinaleLeavesThePatientsStickerAndItsButtonOpensTheBookOnThatPage) {
    Session s = faceSurgeryDone();
    Json button = s.node("stickerBookButton");
    EXPECT_EQ(button["opacity"], 255);
    EXPECT_FALSE(s.node("finaleSticker")["visible"].get<bool>()) << "the sticker is in the book by now";
    s.tap(simtest::worldCentre(button)).wait(1.0);
    const Trace& t = s.look();
    ASSERT_EQ(t.exitCode, 0) << t.errors;
    EXPECT_EQ(t.scenes().back(), "Sticker_Book");
    EXPECT_EQ(t.get("pageHeading")["image"], "Level_Screen_FaceSurgery.png");
    // The face patient who came is stuck in; the other places are faint.
    EXPECT_EQ(t.get(sticker(0))["image"], "Sticker_Face_0.png");
    EXPECT_EQ(opacity(t.get(sticker(0))), 255);
    for (int place = 1; place < 4; ++place) EXPECT_LT(opacity(t.get(sticker(place))), 100) << place;
    // The book leads back to the selection screen.
    s.add("key back").wait(1.0);
    EXPECT_EQ(s.look().scenes().back(), "Level_Screen");
}

TEST(StickerBook, ArrowsAndASwipeTurnThePagesAndHomeLeavesToWhereItWasOpened) {
    Session s;  // the title
    s.wait(2.5);
    s.tap(simtest::worldCentre(s.node("stickerBookButton"))).wait(1.0);
    EXPECT_EQ(s.node("pageHeading")["image"], "Level_Screen_Eye_surgery.png");
    s.tap(simtest::worldCentre(s.node("nextPageButton"))).wait(0.2);
    EXPECT_EQ(s.node("pageHeading")["image"], "Level_Screen_FaceSurgery.png");
    EXPECT_EQ(s.node(sticker(2))["image"], "Sticker_Face_2.png");
    // A swipe from left to right turns back; from the first page, back goes round to the last.
    s.drag({200, 500}, {560, 500}, 6).up({560, 500}).wait(0.2);
    EXPECT_EQ(s.node("pageHeading")["image"], "Level_Screen_Eye_surgery.png");
    s.tap(simtest::worldCentre(s.node("previousPageButton"))).wait(0.2);
    EXPECT_EQ(s.node("pageHeading")["image"], "Level_Screen_Lips_Surgery.png");
    // A tap that is no swipe turns nothing.
    s.tap({384, 500}).wait(0.2);
    EXPECT_EQ(s.node("pageHeading")["image"], "Level_Screen_Lips_Surgery.png");
    s.tap(simtest::worldCentre(s.node("homeButton"))).wait(1.0);
    EXPECT_EQ(s.look().scenes().back(), "Main_Screen");
}

TEST(StickerBook, OnlyAGrownUpPastTheGateEmptiesIt) {
    for (bool grownUp : {false, true}) {
        simtest::RunOptions options(simtest::face::kScene);
        options.grownUp = grownUp;
        Session s = faceSurgeryDone(options);
        s.tap(simtest::worldCentre(s.node("stickerBookButton"))).wait(1.0);
        ASSERT_EQ(opacity(s.node(sticker(0))), 255);
        s.tap(simtest::worldCentre(s.node("emptyBookButton"))).wait(0.3);
        const Trace& t = s.look();
        const Json* asked = t.first("host", "method", "emptyStickerBook");
        ASSERT_NE(asked, nullptr) << "the book asks the host's gate";
        EXPECT_EQ((*asked)["gate"], grownUp ? "passed" : "refused");
        if (grownUp) EXPECT_LT(opacity(t.get(sticker(0))), 100) << "the book is empty";
        else EXPECT_EQ(opacity(t.get(sticker(0))), 255) << "a child cannot empty the book";
    }
}

}  // namespace

namespace {

// The desktop keeps the book in its data folder: a sticker earned in one
// launch is in the book of the next, and a book someone broke is an empty
// book that the next sticker writes over whole.
class KeptOnTheDevice : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/kelmora-book-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        folder_ = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    simtest::RunOptions at(const char* scene) const {
        simtest::RunOptions o{std::string(scene)};
        o.dataFolder = folder_;
        return o;
    }
    std::string record() const {
        std::ifstream in(folder_ + "/stickers");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string folder_;
};

TEST_F(KeptOnTheDevice, AStickerEarnedInOneLaunchIsInTheBookOfTheNext) {
    Trace first = faceSurgeryDone(at(simtest::face::kScene)).run();
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    EXPECT_EQ(record(), "kelmora sticker book 1\nface 0\n");

    Session next(at("Sticker_Book"));
    next.wait(0.5);
    EXPECT_LT(opacity(next.node(sticker(0))), 100) << "the eye page shows nothing earned";
    next.tap(simtest::worldCentre(next.node("nextPageButton"))).wait(0.3);
    EXPECT_EQ(next.node(sticker(0))["image"], "Sticker_Face_0.png");
    EXPECT_EQ(opacity(next.node(sticker(0))), 255) << "the face patient's sticker survived the restart";
}

TEST_F(KeptOnTheDevice, ABrokenBookIsReadAsEmptyAndWrittenOverByTheNextSticker) {
    std::ofstream(folder_ + "/stickers") << "kelmora sticker book 1\nface 0\nli";  // cut short
    Trace t = faceSurgeryDone(at(simtest::face::kScene)).run();
    ASSERT_EQ(t.exitCode, 0) << t.errors;
    size_t said = 0;
    for (const Json& e : t.of("log"))
        if (e["text"].get<std::string>().find("sticker book: the kept book is broken") != std::string::npos) ++said;
    EXPECT_EQ(said, 1u);
    EXPECT_EQ(record(), "kelmora sticker book 1\nface 0\n");
}

}  // namespace
