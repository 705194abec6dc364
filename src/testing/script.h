#pragma once
// The runner's script language: one command a line, '#' starts a comment.
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace kelmora::sim {

enum class Op { Wait, Frames, Down, Move, Up, KeyBack, Background, Foreground, Dump, Shot };

struct Command {
    Op op;
    int line = 0;
    long long frames = 0;  // Wait (rounded to whole frames) and Frames
    float x = 0, y = 0;    // Down, Move, Up
    std::string file;      // Shot
};

struct ScriptError {
    int line;
    std::string message;
};

// Parses the whole script before anything runs, so that a bad line stops
// the run before it has done anything.
std::vector<Command> parseScript(std::istream& in, std::optional<ScriptError>& error);

}  // namespace kelmora::sim
