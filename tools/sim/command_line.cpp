/*
 * Turns the program's arguments into an Options value and hands it to step, runMonkey or run,
 * whose result becomes the exit code. Arguments are read from left to right, so a repeated option
 * keeps its last value. A bad argument or a file that cannot be opened ends with the usage text
 * before a runner starts. Stepping is settled first, then the files are opened, then the monkey is
 * chosen over a plain script.
 */
#include "sim/command_line.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "sim/monkey.h"
#include "sim/sim.h"

#ifndef KELMORA_DEFAULT_ASSETS
// Used when the build defines no folder; being relative, it depends on the working directory.
#define KELMORA_DEFAULT_ASSETS "pack"
#endif

namespace kelmora::sim {

int runCommandLine(const std::string& program, int argc, char** argv) {
    // Returns the exit code 2, so a check can report and leave in one statement.
    auto usage = [&](const std::string& why) {
        std::cerr << program << ": " << why << "\n"
                  << "usage: " << program
                  << " [--script FILE] [--trace FILE] [--seed N] [--assets DIR] [--scene NAME] [--surface W H] [--grown-up] [--data DIR] [--monkey N]\n"
                  << "       " << program
                  << " --step --trace FILE [--seed N] [--assets DIR] [--scene NAME] [--surface W H] [--grown-up] [--data DIR]\n"
                  << "         (stepped through a stream socket on standard input; see sim.h)\n";
        return 2;
    };
    Options options;
    options.assets = KELMORA_DEFAULT_ASSETS;
    std::string scriptPath, tracePath;
    // Zero means no monkey run, since the option itself refuses numbers below 1.
    long long monkeyEvents = 0;
    bool stepping = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves the loop's own index on, so the value is not read again as an option. False means
        // the arguments ran out.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--script") {
            if (!value(scriptPath)) return usage("--script needs a file");
        } else if (arg == "--trace") {
            if (!value(tracePath)) return usage("--trace needs a file");
        } else if (arg == "--assets") {
            if (!value(options.assets)) return usage("--assets needs a folder");
        } else if (arg == "--scene") {
            if (!value(options.firstScene)) return usage("--scene needs a screen name");
        } else if (arg == "--surface") {
            // Pixels of the surface the game is shown on: a tall phone, a tablet, landscape.
            auto size = [&](int& out) {
                std::string n;
                if (!value(n)) return false;
                char* end = nullptr;
                long parsed = std::strtol(n.c_str(), &end, 10);
                // The empty test is needed because strtol stops at once on "" and *end is already
                // '\0'. "390px" stops at 'p' and is refused. The range also catches overflow,
                // which strtol clamps, and keeps the cast to int exact.
                if (n.empty() || *end != '\0' || parsed < 1 || parsed > 8192) return false;
                out = static_cast<int>(parsed);
                return true;
            };
            if (!size(options.surfaceWidth) || !size(options.surfaceHeight))
                return usage("--surface needs a width and a height in pixels, 1 to 8192");
        } else if (arg == "--step") {
            stepping = true;
        } else if (arg == "--data") {
            if (!value(options.dataFolder) || options.dataFolder.empty()) return usage("--data needs a folder");
        } else if (arg == "--grown-up") {
            options.grownUp = true;  // requests behind the parental gate are passed
        } else if (arg == "--monkey") {
            if (!value(v)) return usage("--monkey needs a number of events");
            char* end = nullptr;
            monkeyEvents = std::strtoll(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || monkeyEvents <= 0) return usage("--monkey needs a positive whole number");
        } else if (arg == "--seed") {
            if (!value(v)) return usage("--seed needs a number");
            char* end = nullptr;
            unsigned long long seed = std::strtoull(v.c_str(), &end, 10);
            // strtoull accepts a minus sign and wraps, so "-1" would become the largest seed.
            if (v.empty() || *end != '\0' || v[0] == '-') return usage("--seed needs a whole number, not '" + v + "'");
            options.seed = seed;
        } else {
            return usage("unknown argument '" + arg + "'");
        }
    }
    if (stepping) {
        if (!scriptPath.empty() || monkeyEvents > 0) return usage("--step takes its script from standard input, alone");
        if (tracePath.empty()) return usage("--step needs --trace FILE");
        return step(options, 0, tracePath, std::cerr);
    }
    std::ifstream scriptFile;
    // The script is opened before the trace: opening the trace empties it, so an unreadable script
    // leaves an earlier trace intact.
    if (!scriptPath.empty()) {
        scriptFile.open(scriptPath);
        if (!scriptFile) return usage("cannot read script '" + scriptPath + "'");
    }
    std::ofstream traceFile;
    if (!tracePath.empty()) {
        traceFile.open(tracePath);
        if (!traceFile) return usage("cannot write trace '" + tracePath + "'");
    }
    if (monkeyEvents > 0) {
        // The monkey's trace is long; it is written only when asked for.
        std::ofstream discard;
        // The unopened stream drops whatever is written to it.
        return runMonkey(options, monkeyEvents, tracePath.empty() ? discard : traceFile, std::cerr);
    }
    // The trace may share the terminal or a pipe through standard output, so messages go to
    // std::cerr to keep them out of it.
    std::istream& script = scriptPath.empty() ? std::cin : scriptFile;
    std::ostream& trace = tracePath.empty() ? std::cout : traceFile;
    return run(options, script, trace, std::cerr);
}

}  // namespace kelmora::sim
