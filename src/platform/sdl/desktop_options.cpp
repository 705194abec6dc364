/*
 * Walks the arguments once from left to right, writes accepted values straight into `out` and
 * stops at the first bad one with a message in `error`. Fields set before a failure stay set, and
 * a repeated option overwrites its earlier value. Options with a value fetch it through one shared
 * lambda, which also advances the loop index.
 */
#include "platform/sdl/desktop_options.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>


namespace kel::sdl {

const char* desktopUsage() {
    return "usage: kelmora [--assets DIR] [--scene NAME] [--seed N] [--quit-after SECONDS] [--renderer auto|software|accelerated] [--gl-renderer]";
}

bool parseDesktopOptions(int argc, char** argv, const std::vector<std::string>& screens, DesktopOptions& out,
                         std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument whatever it looks like: "--assets --scene" makes "--scene" the
        // folder.
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--assets") {
            if (!value(out.assets)) return false;
        } else if (arg == "--scene") {
            if (!value(out.scene)) return false;
            if (std::find(screens.begin(), screens.end(), out.scene) == screens.end()) {
                error = "--scene: no screen named '" + out.scene + "'; screens:";
                for (auto& name : screens) error += " " + name;
                return false;
            }
        } else if (arg == "--seed") {
            if (!value(v)) return false;
            char* end = nullptr;
            errno = 0;
            unsigned long long seed = std::strtoull(v.c_str(), &end, 10);
            // strtoull would accept "-1" and wrap it to the largest value, and it reports overflow
            // only through errno, hence the reset above. For "12x" `end` stops at the x.
            if (v.empty() || v[0] == '-' || *end != '\0' || errno == ERANGE) {
                error = "--seed needs a whole number, not '" + v + "'";
                return false;
            }
            out.seed = seed;
        } else if (arg == "--quit-after") {
            if (!value(v)) return false;
            char* end = nullptr;
            double s = std::strtod(v.c_str(), &end);
            // strtod also reads "inf" and "nan", and turns "1e999" into infinity; isfinite turns
            // all three away.
            if (v.empty() || *end != '\0' || !std::isfinite(s) || s <= 0) {
                error = "--quit-after needs a number of seconds above 0, not '" + v + "'";
                return false;
            }
            out.quitAfter = s;
        } else if (arg == "--renderer") {
            if (!value(v)) return false;
            auto preference = parseRendererPreference(v);
            if (!preference) {
                error = "--renderer needs auto, software or accelerated, not '" + v + "'";
                return false;
            }
            out.renderer = *preference;
        } else if (arg == "--gl-renderer") {
            out.printGlRenderer = true;
        } else {
            error = "unknown argument '" + arg + "'";
            return false;
        }
    }
    return true;
}

}  // namespace kel::sdl
