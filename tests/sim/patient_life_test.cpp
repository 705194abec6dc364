// The patients are alive, played through the runner: left alone they
// breathe, sway and blink at uneven times without a sound; open eyes look at
// the held tool; each tool gets its own answer (a face, a movement, a line
// where one fits); the face follows the progress from worried to delighted.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "sim/surgery_steps.h"

using simtest::Json;
using simtest::Point;
using simtest::Session;
using simtest::Trace;

namespace fs = std::filesystem;

namespace {

// Reads the file unchanged, as binary. A file that cannot be opened gives an empty string, so two
// missing shots compare as equal and fail a check that expects them to differ.
std::string bytesOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder for a test's shots, gone with the object.
struct ShotDir {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folders. The shots must be read while the object lives, because its destructor
    // removes the folder with all its contents.
    explicit ShotDir(const std::string& tag)
        : path((fs::temp_directory_path() / ("kelmora-life-" + tag + "-" + std::to_string(getpid()))).string()) {
        fs::create_directories(path);
    }
    ~ShotDir() { fs::remove_all(path); }
    std::string file(int i) const { return path + "/" + std::to_string(i) + ".png"; }
    std::string path;
};

// The pointer leads into the dump passed in, so it is valid just as long as that dump is. A null
// result lets callers report or skip a missing node.
const Json* nodeIn(const Json& dump, const std::string& name) {
    for (const Json& n : dump["nodes"])
        if (n["name"] == name) return &n;
    return nullptr;
}

// --- idle life ------------------------------------------------------------------

struct Idle {
    const char* scene;       // empty: the title, as the game starts
    const char* body;        // what breathes and sways
    const char* blink;       // what shows for a blink
    // When false, the rotation is not checked at all; the breathing and the blinks still are.
    bool sways;
};
// GoogleTest calls this to show the parameter in its messages. The title's scene name is empty, so
// it is written out here.
void PrintTo(const Idle& i, std::ostream* os) { *os << (*i.scene ? i.scene : "title"); }

class IdleLife : public ::testing::TestWithParam<Idle> {};

TEST_P(IdleLife, BreathesSwaysAndBlinksAtUnevenTimesWithoutASound) {
    const Idle& c = GetParam();
    Session s(c.scene);
    s.wait(3);
    // Every 3 frames for 12 s: a blink lasts at least 8 frames.
    for (int i = 0; i < 240; ++i) s.frames(3).snapshot();
    Trace t = s.run();
    ASSERT_EQ(t.exitCode, 0) << t.errors;

    std::vector<Json> dumps = t.of("dump", 3);
    // Each snapshot must have given one dump. With some missing, a blink could fall between two
    // samples and the gaps would come out wrong.
    ASSERT_EQ(dumps.size(), 240u);
    double lowest = 1e9, highest = -1e9, leftmost = 1e9, rightmost = -1e9;
    std::vector<double> blinks;
    // A blink spans several dumps, so it is counted on the change from hidden to shown. Three
    // dumps in a row with the blink node visible add one entry, at the time of the first.
    bool wasShut = false;
    for (const Json& d : dumps) {
        const Json* body = nodeIn(d, c.body);
        const Json* blink = nodeIn(d, c.blink);
        ASSERT_TRUE(body && blink) << c.body << " or " << c.blink << " missing";
        lowest = std::min(lowest, (*body)["sy"].get<double>());
        highest = std::max(highest, (*body)["sy"].get<double>());
        leftmost = std::min(leftmost, (*body)["rot"].get<double>());
        rightmost = std::max(rightmost, (*body)["rot"].get<double>());
        // The flag really means that the blink node is showing. For the front views that node is
        // peekEyes, which the held-tool test below reads as open eyes.
        bool shut = (*blink)["visible"].get<bool>();
        if (shut && !wasShut) blinks.push_back(d["t"].get<double>());
        wasShut = shut;
    }
    // The ratio of the extremes makes the check independent of the scale a patient is drawn at:
    // moving between 1.000 and 1.005 passes, and so does moving between 0.500 and 0.503.
    EXPECT_GT(highest / lowest, 1.004) << "the patient breathes";
    if (c.sways) {
        EXPECT_GT(rightmost - leftmost, 1.0) << "the patient sways (degrees)";
    }

    // Three blinks are the least that give two gaps to compare. Blinks at 4.0, 6.0 and 9.0 s give
    // gaps of 2.0 and 3.0 s: they differ by 1.0 s and the shorter is above 1.5 s, so both checks
    // pass.
    ASSERT_GE(blinks.size(), 3u) << "three blinks or more in 12 s";
    std::vector<double> gaps;
    for (size_t i = 1; i < blinks.size(); ++i) gaps.push_back(blinks[i] - blinks[i - 1]);
    auto [shortest, longest] = std::minmax_element(gaps.begin(), gaps.end());
    EXPECT_GT(*longest - *shortest, 0.4) << "the blinks come at uneven intervals";
    EXPECT_GE(*shortest, 1.5) << "never a flutter of blinks";

    // The list starts at 3 s, so sounds made while the scene opens do not count as idle ones.
    EXPECT_TRUE(t.sounds(3).empty()) << "idle life makes no sound";
}

INSTANTIATE_TEST_SUITE_P(
    EveryPatient, IdleLife,
    ::testing::Values(Idle{"", "titleCharacterSprite", "titleCharacterBlink", false},
                      Idle{"Eye_SurgeryView", "patientBody", "peekEyes", true},
                      Idle{"Face_SurgeryView", "patientBody", "peekEyes", true},
                      Idle{"Lips_SurgeryView", "patientBody", "peekEyes", true},
                      Idle{"Eye_SurgeryView_ZOOM", "closeUpFace", "closeUpFlutter", false}));

// What the child sees: a patient left alone never stands still for a second.
TEST(IdleLife, ThePictureOfEveryPatientChangesEverySecond) {
    for (const char* scene : {"Eye_SurgeryView", "Face_SurgeryView", "Lips_SurgeryView", "Eye_SurgeryView_ZOOM",
                              "Lips_SurgeryView_ZOOM"}) {
        ShotDir dir(scene);
        Session s(scene);
        s.wait(3);
        // Nine shots, taken from 3 s to 11 s, give eight neighbouring pairs. Pair 1 compares the
        // pictures at 3 s and 4 s, which is why the message adds 2 and 3 to the index.
        for (int i = 0; i <= 8; ++i) s.add("shot " + dir.file(i)).wait(1);
        Trace t = s.run();
        ASSERT_EQ(t.exitCode, 0) << t.errors;
        for (int i = 1; i <= 8; ++i)
            EXPECT_NE(bytesOf(dir.file(i - 1)), bytesOf(dir.file(i))) << scene << ": no change from " << i + 2 << " s to "
                                                                     << i + 3 << " s";
    }
}

// The lips close-up shows no eyes, so it breathes but does not blink.
TEST(IdleLife, TheLipsCloseUpBreathes) {
    Session s(simtest::lipsZoom::kScene);
    s.wait(3);
    // Sixteen samples, a quarter of a second apart, cover 4 s of breathing.
    for (int i = 0; i < 16; ++i) s.frames(15).snapshot();
    Trace t = s.run();
    double lowest = 1e9, highest = -1e9;
    for (const Json& d : t.of("dump", 3)) {
        const Json* face = nodeIn(d, "closeUpFace");
        ASSERT_NE(face, nullptr);
        lowest = std::min(lowest, (*face)["sy"].get<double>());
        highest = std::max(highest, (*face)["sy"].get<double>());
    }
    EXPECT_GT(highest / lowest, 1.004);
}

// --- the eyes follow the held tool -------------------------------------------------

TEST(HeldTool, OpenEyesLookAtIt) {
    // The face patient peeks now and then; while the eyes are open, their
    // irises lean toward the laser held to the left, then to the right.
    Session s(simtest::face::kScene);
    s.wait(2.5);
    // The laser is not offered until the injection is done. It is then picked up and never
    // released, so it counts as held for the rest of the script.
    simtest::face::inject(s);
    simtest::pickUp(s, "laserIcon");
    // Where the left iris stands from its eye's middle, in every dump of
    // [from, to) in which the eyes are open.
    auto irisX = [](const Trace& t, double from, double to) {
        std::vector<double> xs;
        for (const Json& d : t.of("dump", from)) {
            // Dumps come in time order, so the first one at or after the end of the span finishes
            // the search.
            if (d["t"].get<double>() >= to) break;
            const Json* eyes = nodeIn(d, "peekEyes");
            const Json* iris = nodeIn(d, "peekIrisLeft");
            const Json* home = nodeIn(d, "leftEyeBallSprite");
            // Dumps with the eyes closed are passed over. The iris is measured from its eye's
            // centre and not on the screen, so movement that both share drops out of the result.
            if (eyes && iris && home && (*eyes)["visible"].get<bool>())
                xs.push_back(simtest::worldCentre(*iris).x - simtest::worldCentre(*home).x);
        }
        return xs;
    };
    s.move({20, 500});
    double leftFrom = s.scriptTime();
    // Sixty snapshots six frames apart watch for 6 s on each side, to give the patient time to
    // peek at least once.
    for (int i = 0; i < 60; ++i) s.frames(6).snapshot();
    s.move({750, 500});
    double rightFrom = s.scriptTime();
    for (int i = 0; i < 60; ++i) s.frames(6).snapshot();
    Trace t = s.run();
    ASSERT_EQ(t.exitCode, 0) << t.errors;
    std::vector<double> left = irisX(t, leftFrom, rightFrom), right = irisX(t, rightFrom, 1e9);
    // An empty list would let the loops below pass without checking anything, and front() needs at
    // least one entry, so these checks stop the test first.
    ASSERT_FALSE(left.empty()) << "the patient never peeked with the tool on the left";
    ASSERT_FALSE(right.empty()) << "the patient never peeked with the tool on the right";
    for (double x : left) EXPECT_LT(x, -1.5) << "looks left, at the tool";
    for (double x : right) EXPECT_GT(x, 1.5) << "looks right, at the tool";
    // The two limits above already put the sides more than 3 apart; this asks for more than 4
    // between the first reading on each side.
    EXPECT_GT(right.front() - left.front(), 4) << "the eyes turn as the tool crosses";
}

// --- the mood follows the progress -------------------------------------------------

TEST(Mood, TheFacePatientGrowsFromWorriedToDelightedStepByStep) {
    Session s(simtest::face::kScene);
    s.wait(2.5);
    // The lambda holds the session by reference, so each call reads brows and mouth as they are at
    // that point of the script.
    auto face = [&s] {
        return std::vector<std::string>{s.node("moodBrows")["image"].get<std::string>(),
                                        s.node("moodMouth")["image"].get<std::string>()};
    };
    auto cheeks = [&s] { return s.node("moodCheeks")["opacity"].get<int>(); };
    EXPECT_EQ(face(), (std::vector<std::string>{"Patient_Brows_Worried.png", "Patient_Mouth_Worried.png"}));
    EXPECT_EQ(cheeks(), 0);
    simtest::face::inject(s);
    // A tool's reaction replaces part of the face for a moment. Reading without this pause could
    // find the wince instead of the mood.
    s.wait(1);  // the syringe's wince is over
    EXPECT_EQ(face(), (std::vector<std::string>{"Patient_Brows_Calm.png", "Patient_Mouth_Calm.png"}));
    int calm = cheeks();
    // The laser and the cream both work on the same spots, and the remover and the buds both on
    // the pimples. The mood is read after each pair.
    simtest::face::treatAll(s, "laserIcon", "laserSpots");
    simtest::face::treatAll(s, "creamIcon", "laserSpots");
    s.wait(1);
    EXPECT_EQ(face(), (std::vector<std::string>{"Patient_Brows_Happy.png", "Patient_Mouth_Happy.png"}));
    int happy = cheeks();
    EXPECT_LT(calm, happy) << "rosier cheeks";
    simtest::face::treatAll(s, "pimpleRemoverIcon", "pimples");
    simtest::face::treatAll(s, "budsIcon", "pimples");
    s.wait(1);
    EXPECT_EQ(face(), (std::vector<std::string>{"Patient_Brows_Delighted.png", "Patient_Mouth_Delighted.png"}));
    // The cheeks are compared stage by stage, calm below happy below delighted, so the exact
    // opacities can change as long as they keep rising.
    EXPECT_LT(happy, cheeks());
}

TEST(Mood, AnEyeSurgeryGoesOnFromTheFrontViewIntoTheCloseUp) {
    Session front(simtest::eye::kScene);
    front.wait(2.5);
    EXPECT_EQ(front.node("moodBrows")["image"], "Patient_Brows_Worried.png");
    simtest::eye::playUpToLamp(front);
    front.wait(1);
    EXPECT_EQ(front.node("moodMouth")["image"], "Patient_Mouth_Worried.png") << "still worried before the lamp";
    // The mood must change with the lamp press itself: the mouth is worried just before it and has
    // to be calm six frames, 0.1 s, after it. The mouth is the part to read, since the lamp makes
    // the brows squint for a moment.
    simtest::press(front, "lampSprite");
    front.frames(6);
    EXPECT_EQ(front.node("moodMouth")["image"], "Patient_Mouth_Calm.png") << "the front view's last step: calmer";

    // This session starts directly on the close-up, with no front view played in it, so the calm
    // brows are how the scene begins by itself.
    Session zoom(simtest::eyeZoom::kScene);
    zoom.wait(2.5);
    EXPECT_EQ(zoom.node("closeUpBrows")["image"], "CloseUp_Eye_Brow_Calm.png") << "as the front view left them";
    simtest::eyeZoom::playUpToPlate(zoom);
    zoom.wait(1);
    EXPECT_EQ(zoom.node("closeUpBrows")["image"], "CloseUp_Eye_Brow_Happy.png");
    simtest::eyeZoom::clearLashes(zoom);
    zoom.wait(0.5);
    EXPECT_EQ(zoom.node("closeUpBrows")["image"], "CloseUp_Eye_Brow_Delighted.png");
}

TEST(Mood, TheLipsPatientKeepsTheLipsAsTreatedAndShowsTheMoodInBrowsAndCheeks) {
    Session s(simtest::lips::kScene);
    s.wait(2.5);
    // The node must be absent altogether, not merely hidden, so it is looked up in the dump, where
    // a missing name gives null. The close-up below differs: its mouth exists and changes its
    // visibility.
    EXPECT_EQ(s.look().node("moodMouth"), nullptr) << "the lips are what the surgery treats";
    EXPECT_EQ(s.node("lipsSprite")["image"], "Lips_Patient_Lips.png");
    EXPECT_EQ(s.node("moodBrows")["image"], "Patient_Brows_Worried.png");

    Session zoom(simtest::lipsZoom::kScene);
    zoom.wait(2.5);
    EXPECT_FALSE(zoom.node("closeUpMouth")["visible"].get<bool>()) << "no smile lines while only calmer";
    int calm = zoom.node("closeUpCheeks")["opacity"].get<int>();
    simtest::lipsZoom::play(zoom);
    zoom.wait(1.5);
    EXPECT_TRUE(zoom.node("closeUpMouth")["visible"].get<bool>()) << "smile lines at the end";
    EXPECT_LT(calm, zoom.node("closeUpCheeks")["opacity"].get<int>());
}

// --- a reaction to every tool ----------------------------------------------------

struct Answer {
    const char* name;
    const char* scene;
    // Brings the scene to the moment the tool works (contact or press),
    // ending with the touch that makes it work.
    void (*upToIt)(Session&);
    // The face part named here is the one whose picture changes. It can be the mouth or the brows,
    // while body names the larger node whose movement is measured.
    const char* node;   // the part of the face that answers
    const char* image;  // how it looks for the moment
    const char* line;   // the line heard at that moment (null: none)
    const char* body;   // what moves
};
void PrintTo(const Answer& a, std::ostream* os) { *os << a.name; }

class Reactions : public ::testing::TestWithParam<Answer> {};

TEST_P(Reactions, TheToolGetsAFaceAMovementAndALineWhereOneFits) {
    const Answer& a = GetParam();
    Session s(a.scene);
    s.wait(2.5);
    a.upToIt(s);
    // The preparation ends with the touch that makes the tool work, so this is the moment the
    // reaction starts. The pose read next is what the movement is measured against.
    double at = s.scriptTime();
    Json before = s.node(a.body);
    // Nine frames are 0.15 s: the answering face must already show and the body must have moved
    // away from its first pose.
    s.frames(9);
    Json during = s.node(a.body);
    EXPECT_EQ(s.node(a.node)["image"], a.image) << "the face answers";
    // The reactions move the body in different ways, so one of three is enough: a width change
    // above 0.4 %, a turn of more than 0.6 degrees, or a rise or fall of more than 2 units.
    bool moved = std::abs(during["sx"].get<double>() / before["sx"].get<double>() - 1) > 0.004 ||
                 std::abs(during["rot"].get<double>() - before["rot"].get<double>()) > 0.6 ||
                 std::abs(during["y"].get<double>() - before["y"].get<double>()) > 2;
    EXPECT_TRUE(moved) << "the patient moves";
    // Together with the nine frames this is 0.95 s after the touch, by which time the answering
    // picture must have been replaced.
    s.wait(0.8);
    EXPECT_NE(s.node(a.node)["image"], a.image) << "and the face goes back to the mood";
    Trace t = s.run();
    // The search starts 0.02 s early, a little more than one frame, so a line that begins in the
    // same frame as the touch is included.
    std::vector<std::string> heard = t.sounds(at - 0.02);
    // The patients' lines share the prefix patient_, and rfind with position 0 tests for a prefix.
    // Where no line fits, any such file fails the case, while effect sounds of the tool are
    // allowed.
    bool said = std::find_if(heard.begin(), heard.end(), [](const std::string& f) {
                    return f.rfind("patient_", 0) == 0;
                }) != heard.end();
    if (a.line) {
        EXPECT_EQ(simtest::firstTime(t, "sfx_play", at - 0.02, "file", a.line) >= 0, true) << a.line << " is said";
    } else {
        EXPECT_FALSE(said) << "no line here";
    }
}

// The tissue works on contact, so the preparation ends as it reaches the marker. The syringe and
// the lamp below work on a press, so theirs end with one.
void wipeEye(Session& s) { simtest::bringOnto(s, "tissueBoxIcon", "targetMarker", simtest::Lift::Never); }
void injectEye(Session& s) {
    simtest::eye::wipe(s);
    simtest::eye::restSyringe(s);
    simtest::press(s, "syringeInUse");
}
void lampEye(Session& s) {
    simtest::eye::playUpToLamp(s);
    simtest::press(s, "lampSprite");
}
void laserFace(Session& s) {
    simtest::face::inject(s);
    simtest::treatSpots(s, "laserIcon", "laserSpots", 3);
}
// The close-up offers its tools in order, so the rubbing and the laser have to be finished before
// the cream can be taken.
void creamCloseUp(Session& s) {
    simtest::eyeZoom::rubIn(s);
    simtest::eyeZoom::laser(s);
    simtest::bringOnto(s, "creamTubeIcon", "targetMarker", simtest::Lift::Never);
}
void laserCloseUp(Session& s) {
    simtest::eyeZoom::rubIn(s);
    simtest::bringOnto(s, "laserIcon", "targetMarker", simtest::Lift::Never);
}

// A null line is an expectation too: the syringe, the lamp and the front view's laser must stay
// without speech. Both laser cases squint, yet just the close-up one speaks.
INSTANTIATE_TEST_SUITE_P(
    EachKindOfTool, Reactions,
    ::testing::Values(
        Answer{"tissue_giggles", "Eye_SurgeryView", wipeEye, "moodMouth", "Patient_Mouth_Giggle.png", "patient_tickles.mp3",
               "patientBody"},
        Answer{"syringe_winces", "Eye_SurgeryView", injectEye, "moodMouth", "Patient_Mouth_Wince.png", nullptr,
               "patientBody"},
        Answer{"lamp_squints", "Eye_SurgeryView", lampEye, "moodBrows", "Patient_Brows_Squint.png", nullptr, "patientBody"},
        Answer{"face_laser_squints", "Face_SurgeryView", laserFace, "moodBrows", "Patient_Brows_Squint.png", nullptr,
               "patientBody"},
        Answer{"closeup_laser_squints", "Eye_SurgeryView_ZOOM", laserCloseUp, "closeUpBrows", "CloseUp_Eye_Brow_Squint.png",
               "patient_wow.mp3", "closeUpFace"},
        Answer{"closeup_cream_is_cold", "Eye_SurgeryView_ZOOM", creamCloseUp, "closeUpBrows", "CloseUp_Eye_Brow_Oh.png",
               "patient_cold.mp3", "closeUpFace"}));

}  // namespace
