// Who comes to a surgery and which pictures show them, and that a launch
// keeps neither the visits nor the book it read past its end.
#include "game/core/visits.h"

#include <gtest/gtest.h>

#include "engine/engine_context.h"
#include "game/core/screen_edges.h"
#include "platform/device_store.h"

namespace {

using kelmora::patientArt;

TEST(Visits, EachSurgeryCountsItsOwnVisitsRoundItsPatients) {
    kelmora::PatientVisits visits;
    EXPECT_EQ(visits.current("face"), 0);  // opened directly: the first patient
    for (int expected : {0, 1, 2, 3, 0, 1}) {
        EXPECT_EQ(visits.arrive("face"), expected);
        EXPECT_EQ(visits.current("face"), expected);
    }
    EXPECT_EQ(visits.arrive("eye"), 0);
    EXPECT_EQ(visits.current("face"), 1);
}

TEST(Visits, ALaterPatientHasTheirOwnCopyOfTheFirstPatientsPicturesOnly) {
    EXPECT_EQ(patientArt("Face_Patient_Character.png", 0), "Face_Patient_Character.png");
    EXPECT_EQ(patientArt("Face_Patient_Character.png", 2), "Face_Patient_Character_2.png");
    EXPECT_EQ(patientArt("Eye_surgery_Zoom_I-Pad-Size.png", 3), "Eye_surgery_Zoom_I-Pad-Size_3.png");
    // Pictures that show no skin or hair are everyone's.
    EXPECT_EQ(patientArt("Eye_surgery_BG_I-Pad-Size.png", 2), "Eye_surgery_BG_I-Pad-Size.png");
    EXPECT_EQ(patientArt("Eye_surgery_CHAR_Cap.png", 1), "Eye_surgery_CHAR_Cap.png");
    // A later patient's background has their backdrop; the others keep theirs.
    EXPECT_EQ(kelmora::backdropBehind("Eye_surgery_Zoom_I-Pad-Size_2.png"), "backdrop_eye_close_up_2.png");
    EXPECT_EQ(kelmora::backdropBehind("Eye_surgery_Zoom_I-Pad-Size.png"), "backdrop_eye_close_up.png");
    EXPECT_EQ(kelmora::backdropBehind("Nothing_2.png"), "");
}

TEST(Visits, ALaunchForgetsTheLastLaunchsVisitsAndReadsTheBookAfresh) {
    kel::MemoryDeviceStore store;
    kel::setDeviceStore(&store);
    ASSERT_TRUE(store.write("stickers", "kelmora sticker book 1\neye 0\n"));
    kelmora::patientVisits().arrive("face");
    kelmora::patientVisits().arrive("face");
    EXPECT_TRUE(kelmora::stickerBook().book().has("eye", 0));
    ASSERT_TRUE(store.write("stickers", "kelmora sticker book 1\nlips 2\n"));  // as another launch left it
    kel::EngineContext::get().shutdown();

    EXPECT_EQ(kelmora::patientVisits().current("face"), 0);
    EXPECT_TRUE(kelmora::stickerBook().book().has("lips", 2));
    EXPECT_FALSE(kelmora::stickerBook().book().has("eye", 0));
    kel::EngineContext::get().shutdown();
    kel::setDeviceStore(nullptr);
}

}  // namespace
