// kelmora-sim [--script FILE] [--trace FILE] [--seed N] [--assets DIR] [--scene NAME]
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "sim/sim.h"

#ifndef KELMORA_DEFAULT_ASSETS
#define KELMORA_DEFAULT_ASSETS "pack"
#endif

namespace {
int usage(const std::string& why) {
    std::cerr << "kelmora-sim: " << why << "\n"
              << "usage: kelmora-sim [--script FILE] [--trace FILE] [--seed N] [--assets DIR] [--scene NAME]\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    kelmora::sim::Options options;
    options.assets = KELMORA_DEFAULT_ASSETS;
    std::string scriptPath, tracePath;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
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
        } else if (arg == "--seed") {
            if (!value(v)) return usage("--seed needs a number");
            char* end = nullptr;
            unsigned long long seed = std::strtoull(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || v[0] == '-') return usage("--seed needs a whole number, not '" + v + "'");
            options.seed = seed;
        } else {
            return usage("unknown argument '" + arg + "'");
        }
    }
    std::ifstream scriptFile;
    if (!scriptPath.empty()) {
        scriptFile.open(scriptPath);
        if (!scriptFile) return usage("cannot read script '" + scriptPath + "'");
    }
    std::ofstream traceFile;
    if (!tracePath.empty()) {
        traceFile.open(tracePath);
        if (!traceFile) return usage("cannot write trace '" + tracePath + "'");
    }
    std::istream& script = scriptPath.empty() ? std::cin : scriptFile;
    std::ostream& trace = tracePath.empty() ? std::cout : traceFile;
    return kelmora::sim::run(options, script, trace, std::cerr);
}
