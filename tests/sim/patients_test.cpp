// Who comes to a surgery: the first visit after a launch brings the patient
// the surgery has always had, each later visit the next patient, round the
// four, each surgery counting its own visits; a later patient's own pictures
// show from the front view to the sticker they leave.
#include <gtest/gtest.h>

#include <string>

#include "sim/surgery_steps.h"

using simtest::Session;

namespace {

// Into a surgery from the selection screen, by a tap on its card as drawn.
void visit(Session& s, const char* card) { s.tap(simtest::worldCentre(s.node(card))).wait(3.5); }
void leave(Session& s) { s.add("key back").wait(2.0); }

std::string image(const Session& s, const char* node) { return s.node(node)["image"].get<std::string>(); }

TEST(Patients, EachVisitBringsTheNextPatientAndTheFirstVisitTheFirst) {
    Session s("Level_Screen");
    s.wait(2.0);
    const char* face[] = {"Face_Patient_Character.png", "Face_Patient_Character_1.png", "Face_Patient_Character_2.png",
                          "Face_Patient_Character_3.png", "Face_Patient_Character.png"};
    for (const char* expected : face) {
        visit(s, "faceSurgeryIcon");
        EXPECT_EQ(image(s, "characterSprite"), expected);
        leave(s);
    }
    // Another surgery counts its own visits: its first patient comes first.
    visit(s, "eyeSurgeryIcon");
    EXPECT_EQ(image(s, "characterSprite"), "Eye_surgery_CHAR_Character.png");
    EXPECT_EQ(image(s, "eyeCloseSprite"), "Eye_Patient_Eye-Close.png");
    leave(s);
    visit(s, "eyeSurgeryIcon");
    EXPECT_EQ(image(s, "characterSprite"), "Eye_surgery_CHAR_Character_1.png");
    EXPECT_EQ(image(s, "eyeCloseSprite"), "Eye_Patient_Eye-Close_1.png");
}

TEST(Patients, ASecondVisitsPatientLeavesTheirOwnSticker) {
    Session s("Level_Screen");
    s.wait(2.0);
    visit(s, "faceSurgeryIcon");
    leave(s);
    visit(s, "faceSurgeryIcon");
    simtest::face::play(s);
    s.wait(7.0 + 2.0 + 0.3);  // the sticker pops up 7 s after the panel and is in the book 2 s later
    EXPECT_EQ(image(s, "finaleAfter"), "Finale_Face_After_1.png");
    EXPECT_EQ(image(s, "finaleSticker"), "Sticker_Face_1.png");
    s.tap(simtest::worldCentre(s.node("stickerBookButton"))).wait(1.0);
    EXPECT_EQ(s.node("stickerSprites[1]")["opacity"], 255) << "the second patient's sticker is in";
    EXPECT_LT(s.node("stickerSprites[0]")["opacity"].get<int>(), 100) << "the first patient did not come";
}

}  // namespace
