/*
 * Plays a parsed script against the game in lockstep: the player advances until it asks for a
 * frame, the game runs one, and this repeats until the script ends or fails.
 */
#include "sim/sim.h"

#include <algorithm>

#include "game/app/screen_registry.h"
#include "sim/game_run.h"
#include "testing/script.h"
#include "testing/script_player.h"

namespace kelmora::sim {
namespace {
ShotFunction g_shot;
}  // namespace

// Call before run(), which passes the stored function to the player as it builds it.
void setShotFunction(ShotFunction fn) { g_shot = std::move(fn); }

bool checkFirstScene(const Options& options, std::ostream& errors) {
    if (options.firstScene.empty()) return true;
    auto names = screenNames();
    if (std::find(names.begin(), names.end(), options.firstScene) != names.end()) return true;
    errors << "kelmora-sim: --scene: no screen named '" << options.firstScene << "'; known:";
    for (auto& n : names) errors << " " << n;
    errors << "\n";
    return false;
}

int run(const Options& options, std::istream& scriptIn, std::ostream& traceOut, std::ostream& errors) {
    std::optional<ScriptError> error;
    auto script = parseScript(scriptIn, error);
    if (error) {
        errors << "kelmora-sim: script line " << error->line << ": " << error->message << "\n";
        return 2;
    }
    // Checked before the game is built, so a bad script or screen name returns 2 with no frame
    // run.
    if (!checkFirstScene(options, errors)) return 2;

    GameRun game(options, traceOut);
    // Uses the game's loop and trace, so it is declared after the game and destroyed first.
    ScriptPlayer player(std::move(script), game.loop(), game.trace(), g_shot);
    ScriptPlayer::Step step;
    while ((step = player.advance()) == ScriptPlayer::Step::ShowFrame) game.frame();
    // Flushed before the failure check, so a failed script also gets its trace pushed out.
    traceOut.flush();
    if (step == ScriptPlayer::Step::Failed) {
        errors << "kelmora-sim: " << player.error() << "\n";
        return 2;
    }
    return 0;
}

}  // namespace kelmora::sim
