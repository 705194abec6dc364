#include "sim/sim.h"

#include <algorithm>

#include "app/screen_registry.h"
#include "sim/game_run.h"
#include "sim/script.h"

namespace kelmora::sim {
namespace {
ShotFunction g_shot;
}  // namespace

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
    if (!checkFirstScene(options, errors)) return 2;

    GameRun game(options, traceOut);
    for (const Command& c : script) {
        switch (c.op) {
            case Op::Wait:
            case Op::Frames: game.frames(c.frames); break;
            case Op::Down: game.down(c.x, c.y); break;
            case Op::Move: game.move(c.x, c.y); break;
            case Op::Up: game.up(c.x, c.y); break;
            case Op::KeyBack: game.backKey(); break;
            case Op::Background: game.background(); break;
            case Op::Foreground: game.foreground(); break;
            case Op::Dump: game.dump(); break;
            case Op::Shot: {
                std::string why = "this build has no renderer";
                if (!g_shot || !g_shot(c.file, why)) {
                    errors << "kelmora-sim: script line " << c.line << ": shot failed: " << why << "\n";
                    traceOut.flush();
                    return 2;
                }
                break;
            }
        }
    }
    traceOut.flush();
    return 0;
}

}  // namespace kelmora::sim
