// The celebration burst of the surgery frame, seen through the face surgery's
// first steps: named after its field while it plays (the newest one, when two
// overlap), gone once it has ended.
#include <gtest/gtest.h>

#include "sim/surgery_steps.h"

using namespace simtest;

namespace {
// Nodes of the surgery layer at the burst's z.
size_t burstsOnTheLayer(const Trace& t) {
    size_t n = 0;
    for (auto& node : (*t.lastDump())["nodes"])
        if (node["parent"] == "Face_SurgeryView" && node["z"] == 100) ++n;
    return n;
}
}  // namespace

TEST(CelebrationBurst, CarriesItsFieldsNameAndLeavesTheLayerWhenItsParticlesEnd) {
    // The syringe's burst started 1.3 s ago: it emits for 0.35 s and its
    // particles live up to 1.2 s (yanhua.plist), so the last ones still fly.
    Session s = face::afterSyringe();
    Trace playing = s.look();
    ASSERT_TRUE(playing.has("particle", "file", "yanhua.plist"));
    const Json* burst = playing.node("celebrationParticle");
    EXPECT_NE(burst, nullptr) << "the playing burst is named after the field that points to it";
    if (burst) {
        EXPECT_EQ((*burst)["z"], 100);
    }
    EXPECT_EQ(burstsOnTheLayer(playing), 1u);

    s.wait(2.0);
    Trace ended = s.look();
    EXPECT_EQ(ended.node("celebrationParticle"), nullptr) << "the ended burst is still in the tree";
    EXPECT_EQ(burstsOnTheLayer(ended), 0u) << "an ended burst is still on the layer";
}

TEST(CelebrationBurst, OfTwoPlayingBurstsOnlyTheNewestCarriesTheName) {
    // The laser's last spot and the cream's last spot, done as soon as the
    // input comes back (1.2 s after a step): the cream's burst starts while
    // the laser's particles still live.
    Session s = face::afterSyringe();
    s.wait(0.5);  // the syringe's burst has ended
    auto treatQuickly = [&s](const char* icon) { treatSpots(s, icon, "laserSpots", 3); };
    treatQuickly("laserIcon");
    ASSERT_EQ(burstsOnTheLayer(s.look()), 1u) << "the laser step did not end in a burst";
    s.wait(1.25);
    treatQuickly("creamIcon");
    Trace both = s.look();
    ASSERT_EQ(burstsOnTheLayer(both), 2u) << "the cream's burst did not start while the laser's played";
    size_t named = 0;
    for (auto& node : (*both.lastDump())["nodes"]) named += node["name"] == "celebrationParticle";
    EXPECT_EQ(named, 1u) << "only one node may carry the field's name";
    s.wait(2.0);
    EXPECT_EQ(burstsOnTheLayer(s.look()), 0u) << "both bursts have ended and left the layer";
}
