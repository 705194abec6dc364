// The tool session's phases and what it tells its listeners: the state the
// surgery scenes share, which the runner's trace shows only through the
// sprites it moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/surgery/tool_session.h"

namespace {
using namespace kelmora;

// One call on the session, named by a letter: o offer, p pick up tool 2,
// a apply, s step done, c complete a step (apply and step done), r release,
// f finish.
struct Case {
    const char* calls;
    ToolPhase phase;
    int selectedTool;
    const char* heard;  // the events in order: O offered, P picked up, U put away, A applied, S step done, F finished
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.calls; }

const Case kCases[] = {
    {"", ToolPhase::Idle, 0, ""},
    {"o", ToolPhase::Offered, 0, "O"},
    {"op", ToolPhase::Held, 2, "OP"},
    // A release, ended or cancelled, puts the held tool away and offers it again.
    {"opr", ToolPhase::Offered, kNoTool, "OPU"},
    // Contact: the tool is no longer in the finger, so the release puts nothing away.
    {"opar", ToolPhase::Applying, kNoTool, "OPA"},
    {"oparo", ToolPhase::Offered, kNoTool, "OPAO"},
    // An icon offered while a tool is held does not take the tool out of the finger.
    {"opo", ToolPhase::Held, 2, "OPO"},
    {"opaf", ToolPhase::Done, kNoTool, "OPAF"},
    // A resting tool's step is done at its press, after the contact.
    {"opas", ToolPhase::Applying, kNoTool, "OPAS"},
    {"opc", ToolPhase::Applying, kNoTool, "OPAS"},
    // A finished surgery stays finished, and nothing is picked up after it.
    {"opafo", ToolPhase::Done, kNoTool, "OPAFO"},
    {"opafop", ToolPhase::Done, kNoTool, "OPAFO"},
    {"r", ToolPhase::Idle, kNoTool, ""},
};

class ToolSessionPhases : public testing::TestWithParam<Case> {};

TEST_P(ToolSessionPhases, FollowTheCallsAndTellEveryChange) {
    const Case& c = GetParam();
    ToolSession session;
    std::string heard;
    session.listen([&heard](const ToolEvent& e) { heard += "OPUASF"[e.kind]; });
    for (const char* call = c.calls; *call; ++call) {
        switch (*call) {
            case 'o': session.offer(nullptr); break;
            case 'p': {
                bool over = session.phase() == ToolPhase::Done;
                EXPECT_EQ(session.pickUp(2), !over);
                break;
            }
            case 'a': session.apply(); break;
            case 's': session.stepDone(); break;
            case 'c': session.completeStep(); break;
            case 'r': session.release(); break;
            case 'f': session.finish(); break;
        }
    }
    EXPECT_EQ(session.phase(), c.phase);
    EXPECT_EQ(session.selectedTool(), c.selectedTool);
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(session.held(), c.phase == ToolPhase::Held ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Calls, ToolSessionPhases, testing::ValuesIn(kCases));

TEST(ToolSession, AnIconMayBePickedUpFromItsOfferUntilItIsWithdrawn) {
    ToolSession session;
    // Only the addresses count: the session never touches the sprites.
    auto* first = reinterpret_cast<kel::Sprite*>(0x10);
    auto* second = reinterpret_cast<kel::Sprite*>(0x20);
    EXPECT_FALSE(session.isOffered(first));
    session.offer(first);
    session.offer(first);
    session.offer(second);
    EXPECT_TRUE(session.isOffered(first));
    session.withdraw(first);
    EXPECT_FALSE(session.isOffered(first)) << "an icon offered twice is withdrawn by one dimming";
    EXPECT_TRUE(session.isOffered(second));
}

TEST(ToolSession, AReleaseNamesTheToolItPutsAway) {
    ToolSession session;
    std::vector<int> putAway;
    session.listen([&](const ToolEvent& e) {
        if (e.kind == ToolEvent::PutAway) putAway.push_back(e.tool);
    });
    session.offer(nullptr);
    session.pickUp(3);
    EXPECT_EQ(session.release(), 3);
    EXPECT_EQ(session.release(), 0);
    EXPECT_EQ(putAway, std::vector<int>{3});
}

}  // namespace
