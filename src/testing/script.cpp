/*
 * Turns script text into commands, line by line: the first word picks the command, its arguments
 * come from the same word stream, and leftover words are an error. The first bad line ends the
 * parse with its number and message in error and an empty list. Success does not touch error, so
 * it must be passed in empty.
 */
#include "testing/script.h"

#include <cmath>
#include <sstream>

namespace kelmora::sim {
namespace {
constexpr double kFps = 60.0;
constexpr double kMaxSeconds = 24.0 * 3600.0;

// Takes a whole word before converting, so "1.5s" fails instead of yielding 1.5. strtod accepts
// "inf" and "nan" too, which isfinite turns away.
bool readNumber(std::istringstream& in, double& out) {
    std::string word;
    if (!(in >> word)) return false;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

bool atEnd(std::istringstream& in) {
    std::string rest;
    return !(in >> rest);
}
}  // namespace

std::vector<Command> parseScript(std::istream& in, std::optional<ScriptError>& error) {
    std::vector<Command> out;
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& msg) {
        error = ScriptError{lineNo, msg};
        return std::vector<Command>{};
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        // The cut is made at the first '#' anywhere, so a file name cannot contain one.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::string name;
        // Blank lines are skipped after being counted, so reported line numbers match the script.
        if (!(words >> name)) continue;
        Command c;
        c.line = lineNo;
        if (name == "wait") {
            double s;
            if (!readNumber(words, s) || s < 0 || s > kMaxSeconds) return fail("wait needs a number of seconds");
            c.op = Op::Wait;
            // Rounds to the nearest frame: 0.25 s gives 15, 0.01 s (0.6) gives 1, and 0.005 s
            // (0.3) gives none.
            c.frames = std::llround(s * kFps);
        } else if (name == "frames") {
            double n;
            // The limit is 5,184,000 frames, checked before the cast below so that the value fits.
            if (!readNumber(words, n) || n < 0 || n != std::floor(n) || n > kMaxSeconds * kFps)
                return fail("frames needs a whole number");
            c.op = Op::Frames;
            c.frames = static_cast<long long>(n);
        } else if (name == "down" || name == "move" || name == "up") {
            double x, y;
            if (!readNumber(words, x) || !readNumber(words, y)) return fail(name + " needs two numbers, X and Y");
            c.op = name == "down" ? Op::Down : name == "move" ? Op::Move : Op::Up;
            c.x = static_cast<float>(x);
            c.y = static_cast<float>(y);
        } else if (name == "key") {
            std::string key;
            if (!(words >> key) || key != "back") return fail("key knows only 'back'");
            c.op = Op::KeyBack;
        } else if (name == "background") {
            c.op = Op::Background;
        } else if (name == "foreground") {
            c.op = Op::Foreground;
        } else if (name == "dump") {
            c.op = Op::Dump;
        } else if (name == "shot") {
            if (!(words >> c.file)) return fail("shot needs a file name");
            c.op = Op::Shot;
        } else {
            return fail("unknown command '" + name + "'");
        }
        if (!atEnd(words)) return fail("unexpected text after '" + name + "'");
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace kelmora::sim
