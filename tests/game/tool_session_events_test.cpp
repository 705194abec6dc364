// The tool session's notifications in a real surgery: the face surgery,
// played in-process from the same script the end-to-end tests and the
// browser use, tells each pick-up, each finished step and the end once.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/director.h"
#include "game/surgery/face/Face_SurgeryView.h"
#include "sim/surgery_steps.h"
#include "sim/game_run.h"
#include "testing/script_player.h"

namespace {
using namespace kelmora;

Face_SurgeryView* runningFaceScene() {
    kel::Scene* scene = kel::Director::instance().runningScene();
    if (!scene) return nullptr;
    for (auto& child : scene->children())
        if (auto* face = dynamic_cast<Face_SurgeryView*>(child.get())) return face;
    return nullptr;
}

TEST(ToolSessionEvents, TheFaceSurgeryTellsFivePickUpsFiveStepsAndOneEnd) {
    // The whole surgery, its touch points read from the runner's dumps.
    simtest::Session steps(simtest::face::kScene);
    steps.wait(2.2);
    simtest::face::play(steps);

    std::ostringstream traceOut;
    sim::Options options;
    options.assets = KELMORA_PACK;
    options.firstScene = "Face_SurgeryView";
    sim::GameRun run(options, traceOut);
    Face_SurgeryView* face = runningFaceScene();
    ASSERT_NE(face, nullptr);
    std::string heard;
    face->toolSession.listen([&heard](const ToolEvent& e) {
        if (e.kind == ToolEvent::PickedUp) heard += "P" + std::to_string(e.tool);
        if (e.kind == ToolEvent::StepDone) heard += "S" + std::to_string(e.tool);
        if (e.kind == ToolEvent::Finished) heard += "F";
    });

    std::istringstream script(steps.script());
    std::optional<sim::ScriptError> error;
    sim::ScriptPlayer player(sim::parseScript(script, error), run.loop(), run.trace());
    ASSERT_FALSE(error);
    while (player.advance() == sim::ScriptPlayer::Step::ShowFrame) run.frame();
    ASSERT_NE(player.advance(), sim::ScriptPlayer::Step::Failed) << player.error();

    // The syringe rests first and its step is done at the press; each spot
    // tool's step is done with its third spot; the buds end the surgery.
    EXPECT_EQ(heard, "P1S1P2S2P3S3P4S4P5S5F");
    EXPECT_EQ(face->toolSession.phase(), ToolPhase::Done);
}

}  // namespace
