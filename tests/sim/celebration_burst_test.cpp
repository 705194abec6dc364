// The celebration burst of the surgery frame, seen through the face surgery's
// first step: named after its field while it plays, gone once it has ended.
#include <gtest/gtest.h>

#include "sim/face_steps.h"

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
    // The syringe's burst started 1.3 s ago: emitting ended at 1.2 s, its
    // particles live up to 1.6 s.
    Session s = facetest::afterSyringe();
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
