#pragma once
// Runs kelmora-sim on a script and reads its trace back, for the end-to-end
// tests. Every test drives the real binary, exactly as QA scripts do.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace simtest {

using Json = nlohmann::json;

struct RunOptions {
    RunOptions(std::string firstScene = {}) : scene(std::move(firstScene)) {}
    std::string scene;   // --scene NAME; empty: start-up's title screen
    uint64_t seed = 1;
    std::string assets;  // empty: the generated pack
    bool builtInAssets = false;  // pass no --assets at all: the runner's own default
    std::string binary;  // another build of the runner (same command line); empty: kelmora-sim
    int surfaceWidth = 0, surfaceHeight = 0;  // --surface W H; 0: the runner's default, 768 x 1024
    bool grownUp = false;  // --grown-up: a grown-up passes the parental gate
    std::string dataFolder;  // --data DIR: the device's records kept there, as the desktop keeps them
};

struct Trace {
    std::vector<Json> events;
    int exitCode = 0;
    std::string errors;  // the runner's standard error

    // Events of one kind, optionally only those at or after time t.
    std::vector<Json> of(const std::string& ev, double fromT = -1) const;
    // Number of events of a kind whose field equals value.
    size_t count(const std::string& ev, const std::string& field, const Json& value) const;
    bool has(const std::string& ev, const std::string& field, const Json& value) const {
        return count(ev, field, value) > 0;
    }
    // The first event of a kind with field == value; null if none.
    const Json* first(const std::string& ev, const std::string& field, const Json& value) const;
    // Files of sfx_play events, in order.
    std::vector<std::string> sounds(double fromT = -1) const;
    // The last dump, and one node of it by name (null if absent).
    const Json* lastDump() const;
    const Json* node(const std::string& name) const;
    // The same node by value; fails the test (and gives an empty node) if missing.
    Json get(const std::string& name) const;
    // Names of the scenes entered, in order.
    std::vector<std::string> scenes() const;
    // The looping effects (their sfx_play events) started before t and not
    // stopped by then, by id or with all others.
    std::vector<Json> loopsPlayingAt(double t) const;
    // Whether input is enabled at the end, judged from input events.
    bool inputEnabledAtEnd() const;
};

Trace runSim(const std::string& script, const RunOptions& options = {});
// Runner processes this test program has started so far: plain runs and
// the launches sessions step (not the copies a launch makes of itself).
size_t runnerLaunches();
// The surface every run without one of its own is shown on (the
// playthroughs written for a phone's shape); 0 x 0: the runner's default.
void setDefaultSurface(int width, int height);

// A stand-in for the generated pack, for --assets: a temporary folder with a
// link to each file of the pack, which a test may point elsewhere, remove or
// overwrite. The folder goes with the object.
class PackCopy {
public:
    explicit PackCopy(const std::string& tag);
    ~PackCopy();
    PackCopy(const PackCopy&) = delete;
    PackCopy& operator=(const PackCopy&) = delete;
    const std::string& dir() const { return dir_; }
    // The pack's file names, sorted.
    const std::vector<std::string>& files() const { return files_; }
    std::string path(const std::string& file) const { return dir_ + "/" + file; }
    std::string original(const std::string& file) const;
    // Links `file` to another file (a fixture), or back to the pack's own.
    void link(const std::string& file, const std::string& target);
    void restore(const std::string& file) { link(file, original(file)); }

private:
    std::string dir_;
    std::vector<std::string> files_;
};

// Timings in the trace are whole frames of the runner's fixed step; a
// comparison of two times allows a frame and a bit.
constexpr double kFrame = 1.0 / 60;
constexpr double kSlack = 0.025;

struct Point {
    double x = 0, y = 0;
};
// A rectangle as the dumps give one: [x, y, w, h] from its lower-left corner.
struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    Point centre() const { return {x + w / 2, y + h / 2}; }
    bool contains(Point p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};
Box box(const Json& node);    // in the node's parent space
Box world(const Json& node);  // on screen
// Centre of a dumped [x, y, w, h] array.
Point centreOf(const Json& rect);
// Centre of a node's box: in its parent's space, or on screen.
Point boxCentre(const Json& node);
Point worldCentre(const Json& node);

// Stands in for a node a dump lacks, so that a failing test reports instead
// of stopping on a missing field.
const Json& missingNode();
// The node of that name in the first dump taken at or after time t.
const Json& nodeAt(const Trace& trace, double t, const std::string& name);
// Time of the first event of a kind (with field == value, when a field is
// given) at or after `from`; -1 if none.
double firstTime(const Trace& trace, const std::string& ev, double from = -1, const std::string& field = "",
                 const Json& value = nullptr);

// A launch of the runner that a Session steps forward (defined with the harness).
class SteppedRun;

// A script built step by step. Because the runner is deterministic, a test
// can look at the scene in the middle of the script and decide where the
// next touch goes. The session keeps one launch of the runner and moves it
// on by the lines added since the last look; a look or a run ends a copy of
// that launch where the script ends, so its trace is the one a fresh run of
// the whole script writes. A copy of a session shares the launch until one
// of them moves on, which then goes on in a copy of its own. Another build
// of the runner (RunOptions::binary), a data folder (which a fresh run reads
// as an earlier look's run left it) or KELMORA_SIM_REPLAY=1 replays the
// whole script in a fresh runner at every look instead, as does a session
// whose launch failed (so a bad line is reported as a plain run reports it).
class Session {
public:
    explicit Session(RunOptions options = {}) : options_(std::move(options)) {}
    // A session that starts on the named screen.
    explicit Session(const char* scene) : options_(std::string(scene)) {}
    Session& add(const std::string& line);
    Session& wait(double seconds);
    Session& frames(int n) { return add("frames " + std::to_string(n)); }
    // Leaves a dump in the final trace at this point.
    Session& snapshot() { return add("dump"); }
    Session& down(Point p);
    Session& move(Point p);
    Session& up(Point p);
    Session& tap(Point p);
    // down at `from`, then `steps` moves ending at `to` (a straight drag), no up.
    Session& drag(Point from, Point to, int steps);
    // The scene as it is now: the script so far plus a dump. It is kept
    // until the next command, so looking again costs nothing.
    const Trace& look() const;
    // One node of the scene as it is now; fails the test if it is missing.
    Json node(const std::string& name) const;
    // The game clock in the scene as it is now.
    double time() const;
    // The game clock at the end of the script, counted from its waits and
    // frames without running anything (a wait is a whole number of frames).
    double scriptTime() const;
    // The trace of the whole script, as a run of it on its own writes it.
    Trace run() const { return play(false); }
    Trace finish() const { return run(); }
    const std::string& script() const { return script_; }
    const RunOptions& options() const { return options_; }

private:
    Trace play(bool dump) const;

    RunOptions options_;
    std::string script_;
    mutable std::shared_ptr<SteppedRun> runner_;
    mutable Trace cached_;
    mutable bool fresh_ = false;
};

// Where the held tool's probe stands relative to the finger, as the scene's
// definition places it: read back from a copy of the session that moves the finger once
// more. The script so far must end with a tool held.
Point heldProbeOffset(const Session& s);
// The finger point that brings the held tool's probe onto the centre of a
// node's box (both in the same parent space, as every surgery scene has them).
Point fingerOnto(const Session& s, const std::string& target);

}  // namespace simtest
