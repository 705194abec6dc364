/*
 * Runs the simulator on a text script and hands tests its trace, a list of JSON events, to search.
 * runSim plays a whole script in a new process. A Session instead collects lines and, at a look or
 * run, play() has its SteppedRun play just the lines added since the last one; sessions copied
 * from each other share that launch until one goes on, which then branches it. If stepping is not
 * possible, play() falls back on runSim, so both build their options with runnerArguments. The
 * finger helpers at the end turn dumped nodes into screen points.
 */
#include "sim/sim_harness.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace simtest {
namespace {
// The process id keeps test processes running side by side apart, the counter the calls within
// one: process 4321 gets /tmp/kelmora-simtest-4321-0.trace, then 4321-1.err. It makes just the
// name, no file.
std::string tempPath(const char* suffix) {
    static int counter = 0;
    return "/tmp/kelmora-simtest-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + suffix;
}

std::string slurp(const std::string& path) {
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}
}  // namespace

PackCopy::PackCopy(const std::string& tag) {
    namespace fs = std::filesystem;
    // The name depends on tag and process alone: two copies alive at once in one process need
    // different tags, or the second wipes the first.
    dir_ = (fs::temp_directory_path() / ("kelmora-" + tag + "-" + std::to_string(getpid()))).string();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    if (fs::is_directory(KELMORA_PACK))
        for (auto& entry : fs::directory_iterator(KELMORA_PACK)) {
            if (!entry.is_regular_file()) continue;
            files_.push_back(entry.path().filename().string());
            // Links, not copies: a test can swap or remove one name here while the pack's file
            // stays as it is. remove_all in the destructor deletes links without following them.
            fs::create_symlink(entry.path(), path(files_.back()));
        }
    std::sort(files_.begin(), files_.end());
}

PackCopy::~PackCopy() { std::filesystem::remove_all(dir_); }

std::string PackCopy::original(const std::string& file) const { return std::string(KELMORA_PACK) + "/" + file; }

void PackCopy::link(const std::string& file, const std::string& target) {
    std::filesystem::remove(path(file));
    std::filesystem::create_symlink(target, path(file));
}

namespace {
int g_surfaceWidth = 0, g_surfaceHeight = 0;
size_t g_launches = 0;
}

size_t runnerLaunches() { return g_launches; }

void setDefaultSurface(int width, int height) {
    g_surfaceWidth = width;
    g_surfaceHeight = height;
}

namespace {
// The runner's options for a run, the same for a plain run and a stepped launch.
std::vector<std::string> runnerArguments(const RunOptions& options) {
    std::vector<std::string> args{"--seed", std::to_string(options.seed)};
    if (!options.builtInAssets) {
        args.push_back("--assets");
        args.push_back(options.assets.empty() ? std::string(KELMORA_PACK) : options.assets);
    }
    if (!options.scene.empty()) {
        args.push_back("--scene");
        args.push_back(options.scene);
    }
    // Both sides come from the same place, chosen by the width: 390 x 844 in the options beats a
    // default of 1024 x 768, while width 0 takes both from the default, whatever height the
    // options give.
    const int surfaceW = options.surfaceWidth > 0 ? options.surfaceWidth : g_surfaceWidth;
    const int surfaceH = options.surfaceWidth > 0 ? options.surfaceHeight : g_surfaceHeight;
    if (surfaceW > 0) {
        args.push_back("--surface");
        args.push_back(std::to_string(surfaceW));
        args.push_back(std::to_string(surfaceH));
    }
    if (options.grownUp) args.push_back("--grown-up");
    if (!options.dataFolder.empty()) {
        args.push_back("--data");
        args.push_back(options.dataFolder);
    }
    return args;
}

// Inside single quotes the shell reads everything literally but a quote itself, so that closes the
// word, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string shellWord(const std::string& word) {
    std::string out = "'";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}
}  // namespace

Trace runSim(const std::string& script, const RunOptions& options) {
    std::string scriptPath = tempPath(".script"), tracePath = tempPath(".trace"), errPath = tempPath(".err");
    // The unnamed stream closes at the end of this statement, so the script is written out before
    // the runner opens it.
    std::ofstream(scriptPath) << script;
    // From /tmp, so that no folder of the checkout can stand in for the pack.
    const std::string binary = options.binary.empty() ? std::string(KELMORA_SIM_BINARY) : options.binary;
    std::string cmd = "cd /tmp && " + shellWord(binary) + " --script " + shellWord(scriptPath) + " --trace " + shellWord(tracePath);
    for (const std::string& arg : runnerArguments(options)) cmd += " " + shellWord(arg);
    cmd += " 2> " + shellWord(errPath);
    ++g_launches;
    int rc = std::system(cmd.c_str());
    Trace t;
    t.exitCode = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    t.errors = slurp(errPath);
    std::istringstream lines(slurp(tracePath));
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty()) t.events.push_back(Json::parse(line));
    std::remove(scriptPath.c_str());
    std::remove(tracePath.c_str());
    std::remove(errPath.c_str());
    return t;
}

// The events are copied, so the result outlives the trace. The 1e-9 keeps an event at fromT itself
// despite rounding: 0.1 + 0.2 comes out just above 0.3 and would otherwise miss an event at 0.3.
std::vector<Json> Trace::of(const std::string& ev, double fromT) const {
    std::vector<Json> out;
    for (auto& e : events)
        if (e["ev"] == ev && e["t"].get<double>() >= fromT - 1e-9) out.push_back(e);
    return out;
}

size_t Trace::count(const std::string& ev, const std::string& field, const Json& value) const {
    size_t n = 0;
    for (auto& e : events)
        if (e["ev"] == ev && e.contains(field) && e[field] == value) ++n;
    return n;
}

// Points into events, so it holds only while this trace is alive and unchanged; for a Session's
// trace that ends with the next look after an add.
const Json* Trace::first(const std::string& ev, const std::string& field, const Json& value) const {
    for (auto& e : events)
        if (e["ev"] == ev && e.contains(field) && e[field] == value) return &e;
    return nullptr;
}

std::vector<std::string> Trace::sounds(double fromT) const {
    std::vector<std::string> out;
    for (auto& e : of("sfx_play", fromT)) out.push_back(e["file"]);
    return out;
}

const Json* Trace::lastDump() const {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if ((*it)["ev"] == "dump") return &*it;
    return nullptr;
}

const Json* Trace::node(const std::string& name) const {
    const Json* d = lastDump();
    if (!d) return nullptr;
    for (auto& n : (*d)["nodes"])
        if (n["name"] == name) return &n;
    return nullptr;
}

Json Trace::get(const std::string& name) const {
    const Json* n = node(name);
    EXPECT_NE(n, nullptr) << "no node '" << name << "' in the last dump";
    return n ? *n : missingNode();
}

std::vector<std::string> Trace::scenes() const {
    std::vector<std::string> out;
    for (auto& e : of("scene")) out.push_back(e["to"]);
    return out;
}

// Replays the starts and stops up to and including t, relying on events in time order to stop
// early. A loop with id 3 started at 1.0 and stopped at 2.5 is in the list for 2.0 and gone for
// 2.5.
std::vector<Json> Trace::loopsPlayingAt(double t) const {
    std::vector<Json> playing;
    for (auto& e : events) {
        if (e["t"].get<double>() > t + 1e-9) break;
        if (e["ev"] == "sfx_play" && e["loop"] == true) playing.push_back(e);
        if (e["ev"] == "sfx_stop_all") playing.clear();
        if (e["ev"] == "sfx_stop") std::erase_if(playing, [&](const Json& p) { return p["id"] == e["id"]; });
    }
    return playing;
}

bool Trace::inputEnabledAtEnd() const {
    bool on = true;
    for (auto& e : of("input")) on = e["enabled"];
    return on;
}

const Json& missingNode() {
    static const Json empty = {{"x", 0.0},      {"y", 0.0},         {"sx", 1.0},         {"sy", 1.0},
                               {"rot", 0.0},    {"z", 0},           {"opacity", -1},     {"visible", false},
                               {"image", nullptr}, {"actions", 0},  {"parent", nullptr}, {"name", nullptr},
                               {"box", {0, 0, 0, 0}}, {"world", {0, 0, 0, 0}}};
    return empty;
}

const Json& nodeAt(const Trace& trace, double t, const std::string& name) {
    // The trace's own events: Trace::of hands out copies.
    for (const Json& d : trace.events) {
        // A dump without the node is passed over and the search goes on in later ones, so the
        // result may be from well after t.
        if (d["ev"] != "dump" || d["t"].get<double>() < t - 1e-9) continue;
        for (const Json& n : d["nodes"])
            if (n["name"] == name) return n;
    }
    ADD_FAILURE() << "no dump with a node named " << name << " at or after " << t << " s";
    return missingNode();
}

double firstTime(const Trace& trace, const std::string& ev, double from, const std::string& field,
                 const Json& value) {
    for (const Json& e : trace.of(ev, from))
        if (field.empty() || (e.contains(field) && e[field] == value)) return e["t"].get<double>();
    return -1;
}

Point centreOf(const Json& b) {
    return {b[0].get<double>() + b[2].get<double>() / 2, b[1].get<double>() + b[3].get<double>() / 2};
}

namespace {
Box fromArray(const Json& a) { return {a[0].get<double>(), a[1].get<double>(), a[2].get<double>(), a[3].get<double>()}; }

std::string coords(Point p) {
    std::ostringstream o;
    // The default of six digits would write 1234.5678 as 1234.57 and shift the finger.
    o.precision(10);
    o << p.x << " " << p.y;
    return o.str();
}
}  // namespace

Box box(const Json& node) { return fromArray(node["box"]); }
Box world(const Json& node) { return fromArray(node["world"]); }
Point boxCentre(const Json& node) { return centreOf(node["box"]); }
Point worldCentre(const Json& node) { return centreOf(node["world"]); }

// --- a launch stepped forward ---------------------------------------------------------

namespace {
// KELMORA_SIM_REPLAY=1: every look replays the whole script, as before
// sessions stepped; =check: steps, replays as well and fails on any
// difference between the two traces.
std::string replayMode() {
    const char* mode = std::getenv("KELMORA_SIM_REPLAY");
    return mode ? mode : "";
}

bool sendAll(int fd, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        // send may take just part of the text, so the loop goes on from what was sent.
        // MSG_NOSIGNAL turns a write to a runner that has ended into an error; the SIGPIPE would
        // otherwise end the test process.
        ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// One answer line; a descriptor that comes with it lands in `passed`.
bool receiveLine(int fd, std::string& line, int* passed = nullptr) {
    line.clear();
    for (;;) {
        // One byte per call, so nothing of a later answer is read and lost when this line ends.
        char c;
        iovec io{&c, 1};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
        msghdr msg{};
        msg.msg_iov = &io;
        msg.msg_iovlen = 1;
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        // Close-on-exec keeps a received channel out of runners started later. One of them would
        // otherwise hold it open after this process closes it, and the launch at the other end
        // would not see it close.
        ssize_t n = ::recvmsg(fd, &msg, MSG_CMSG_CLOEXEC);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        for (cmsghdr* h = CMSG_FIRSTHDR(&msg); h; h = CMSG_NXTHDR(&msg, h)) {
            if (h->cmsg_level != SOL_SOCKET || h->cmsg_type != SCM_RIGHTS) continue;
            int got;
            std::memcpy(&got, CMSG_DATA(h), sizeof got);
            if (passed) *passed = got;
            else ::close(got);
        }
        if (c == '\n') return true;
        line += c;
    }
}

void parseLines(const std::string& text, std::vector<Json>& into) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty()) into.push_back(Json::parse(line));
}

}  // namespace

// One runner process kept open on a socket: script lines go in, and each @ command gets one line
// back. events_ and errors_ hold what it wrote while playing played_, and it cannot go back before
// that. A channel_ of -1 marks a launch that can no longer be used.
class SteppedRun {
public:
    // Null if the runner did not start.
    static std::shared_ptr<SteppedRun> launch(const RunOptions& options) {
        int pair[2];
        // Both ends close on exec, so no other runner inherits them; the child's dup2 onto 0 makes
        // a copy without that flag, its one way to talk to the tests.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return nullptr;
        auto run = std::shared_ptr<SteppedRun>(new SteppedRun(pair[0]));
        std::vector<std::string> args{KELMORA_SIM_BINARY, "--step", "--trace", run->tracePath_};
        for (auto& a : runnerArguments(options)) args.push_back(a);
        // argv points into args, so args must not change from here on. All of it is built before
        // the fork, which leaves the child nothing but system calls to make.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string errors = run->errorsPath_;
        pid_t pid = ::fork();
        if (pid == 0) {
            // From /tmp, so that no folder of the checkout can stand in for the pack.
            int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err < 0 || ::chdir("/tmp") != 0 || ::dup2(pair[1], 0) < 0 || ::dup2(err, 2) < 0) ::_exit(127);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(pair[1]);
        // This sees a failed fork only. A child that could not start the runner exits and closes
        // the last copy of pair[1], so end() finds the channel closed and returns nothing.
        if (pid < 0) return nullptr;
        run->pid_ = pid;
        ++g_launches;
        return run;
    }

    ~SteppedRun() {
        // The runner ends as soon as its channel closes.
        if (channel_ >= 0) ::close(channel_);
        // After the close: waiting first would block on a runner still reading its channel.
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
        std::remove(tracePath_.c_str());
        std::remove(errorsPath_.c_str());
    }
    SteppedRun(const SteppedRun&) = delete;
    SteppedRun& operator=(const SteppedRun&) = delete;

    // The part of the script this launch has played.
    const std::string& played() const { return played_; }

    // A copy of this launch that goes on on its own; null on failure.
    std::shared_ptr<SteppedRun> branch() {
        std::string answer;
        int channel = -1;
        auto copy = std::shared_ptr<SteppedRun>(new SteppedRun(-1));
        if (!sendAll(channel_, "@branch " + copy->tracePath_ + " " + copy->errorsPath_ + "\n") ||
            !receiveLine(channel_, answer, &channel) || answer != "branched" || channel < 0) {
            if (channel >= 0) ::close(channel);
            return nullptr;
        }
        // The history so far is copied, while traceRead_ and errorsRead_ stay 0: the new files are
        // read from their start and added to it.
        copy->channel_ = channel;
        copy->played_ = played_;
        copy->events_ = events_;
        copy->errors_ = errors_;
        return copy;
    }

    // Plays the rest of `script` (which goes on from what was played) and
    // ends a copy of the launch there, with a dump first when asked: the
    // trace a run of the whole script writes. Nothing if the runner failed
    // or refused a line.
    std::optional<Trace> end(const std::string& script, bool dump) {
        if (channel_ < 0 || script.compare(0, played_.size(), played_) != 0) return std::nullopt;
        const std::string trace = tempPath(".trace"), errors = tempPath(".err");
        std::string answer;
        // Sends only the new lines: with wait 1 played and wait 2 added, just wait 2 goes out,
        // then the command.
        const bool sent = sendAll(channel_, script.substr(played_.size()) + (dump ? "@look " : "@end ") + trace +
                                                " " + errors + "\n");
        const bool answered = sent && receiveLine(channel_, answer);
        std::optional<Trace> out;
        if (answered && answer.rfind("ended ", 0) == 0) {
            // readOn comes before events_ is copied, so the trace holds the launch's events in
            // order. What the ended copy wrote goes into t alone, since the launch itself goes on
            // without that ending.
            played_ = script;
            readOn();
            Trace t;
            t.events = events_;
            parseLines(slurp(trace), t.events);
            t.errors = errors_ + slurp(errors);
            t.exitCode = std::atoi(answer.c_str() + 6);
            out = std::move(t);
        } else {
            ::close(channel_);
            channel_ = -1;
        }
        std::remove(trace.c_str());
        std::remove(errors.c_str());
        return out;
    }

private:
    explicit SteppedRun(int channel) : channel_(channel), tracePath_(tempPath(".trace")), errorsPath_(tempPath(".err")) {}

    // What the launch has written since the last answer.
    void readOn() {
        std::string trace = slurp(tracePath_), errors = slurp(errorsPath_);
        if (trace.size() > traceRead_) {
            partial_ += trace.substr(traceRead_);
            traceRead_ = trace.size();
            // Just whole lines are parsed: of A, newline, B the A is parsed now and B waits in
            // partial_ until its newline is read.
            size_t end = partial_.rfind('\n');
            if (end != std::string::npos) {
                parseLines(partial_.substr(0, end + 1), events_);
                partial_.erase(0, end + 1);
            }
        }
        if (errors.size() > errorsRead_) {
            errors_ += errors.substr(errorsRead_);
            errorsRead_ = errors.size();
        }
    }

    int channel_ = -1;
    pid_t pid_ = -1;  // only for the launch this process started; copies are the runner's own
    std::string tracePath_, errorsPath_;
    size_t traceRead_ = 0, errorsRead_ = 0;
    std::string partial_;
    std::vector<Json> events_;
    std::string errors_;
    std::string played_;
};

Trace Session::play(bool dump) const {
    const std::string whole = script_ + (dump ? "dump\n" : "");
    const std::string mode = replayMode();
    // A data folder outlives a launch: a fresh run reads what an earlier
    // look's run wrote there, which a launch stepped on cannot show.
    if (!options_.binary.empty() || !options_.dataFolder.empty() || mode == "1") return runSim(whole, options_);
    if (!runner_) runner_ = SteppedRun::launch(options_);
    // Another session holds the launch where it is: go on in a copy.
    if (runner_ && runner_.use_count() > 1 && runner_->played() != script_) runner_ = runner_->branch();
    // A shared launch standing exactly at script_ needs no branch, as end() plays nothing further
    // in it. script_ goes without the look's dump line, so that dump does not become part of
    // played().
    std::optional<Trace> stepped = runner_ ? runner_->end(script_, dump) : std::nullopt;
    // No launch to step (or it refused a line): a plain run says why.
    if (!stepped) {
        // Drops this session's hold, so its next look or run tries a new launch from the start of
        // the script.
        runner_.reset();
        return runSim(whole, options_);
    }
    if (mode == "check") {
        Trace replayed = runSim(whole, options_);
        EXPECT_TRUE(replayed.events == stepped->events && replayed.errors == stepped->errors &&
                    replayed.exitCode == stepped->exitCode)
            << "the stepped launch and a replay differ after:\n" << whole;
    }
    return std::move(*stepped);
}

Session& Session::add(const std::string& line) {
    script_ += line + "\n";
    fresh_ = false;
    return *this;
}
Session& Session::wait(double seconds) { return add("wait " + std::to_string(seconds)); }
Session& Session::down(Point p) { return add("down " + coords(p)); }
Session& Session::move(Point p) { return add("move " + coords(p)); }
Session& Session::up(Point p) { return add("up " + coords(p)); }
Session& Session::tap(Point p) { return down(p).up(p); }
Session& Session::drag(Point from, Point to, int steps) {
    down(from);
    // Starts at 1, as down already put the finger at from, and ends at to: 0 to 100 in 4 steps
    // gives 25, 50, 75, 100. The finger stays down until the caller lifts it.
    for (int i = 1; i <= steps; ++i)
        move({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
    return *this;
}
const Trace& Session::look() const {
    if (!fresh_) {
        cached_ = play(true);
        EXPECT_EQ(cached_.exitCode, 0) << cached_.errors;
        fresh_ = true;
    }
    return cached_;
}
Json Session::node(const std::string& name) const {
    const Trace& t = look();
    const Json* n = t.node(name);
    EXPECT_NE(n, nullptr) << "no node '" << name << "' in the scene after:\n" << script_;
    return n ? *n : missingNode();
}
double Session::time() const {
    const Json* d = look().lastDump();
    return d ? (*d)["t"].get<double>() : -1;
}
double Session::scriptTime() const {
    std::istringstream lines(script_);
    long long frames = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string op;
        double n = 0;
        // Lines without a number second, such as key back, are skipped. Each wait is rounded to
        // frames on its own, 60 a second: two waits of 0.01 s are one frame each, 2/60 s in all
        // and not 0.02 s.
        if (!(words >> op >> n)) continue;
        if (op == "wait") frames += std::llround(n * 60);
        if (op == "frames") frames += static_cast<long long>(n);
    }
    return static_cast<double>(frames) / 60;
}

Point heldProbeOffset(const Session& s) {
    // Any point will do: the probe follows the finger at a fixed offset in
    // the layer's space. At the screen's centre, the layer's pivot, a finger
    // point is the same point of the layer.
    const Point finger{384, 512};
    Session probe = s;
    probe.move(finger);
    Json at = probe.node("toolProbe");
    return {at["x"].get<double>() - finger.x, at["y"].get<double>() - finger.y};
}

Point fingerOnto(const Session& s, const std::string& target) {
    Point offset = heldProbeOffset(s), c = boxCentre(s.node(target));
    // Back from the layer's space (squeezed about the screen's centre) to the screen.
    const Json* d = s.look().lastDump();
    Json layer = s.node(d ? (*d)["scene"].get<std::string>() : std::string());
    Box w = world(layer);
    // The probe should land on c, so the finger belongs at c - offset in the layer, then scaled
    // and shifted to the screen. With c.x 316, offset.x 16, sx 0.75 and w.x 96 that is 300 * 0.75
    // + 96 = 321.
    return {w.x + (c.x - offset.x) * layer["sx"].get<double>(), w.y + (c.y - offset.y) * layer["sy"].get<double>()};
}

}  // namespace simtest
