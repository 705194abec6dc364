/*
 * Plays scripts against a running game, either whole or piece by piece. `run` parses the script,
 * then lets the player act and shows a frame each time it asks for one, until it finishes or
 * fails. `step` keeps one game alive, gathers lines from a socket until a control line, plays them
 * the same way and then forks a copy at that point. The trace is written through a descriptor
 * whose number stays fixed, so a copy redirects it without touching the game.
 */
#include "sim/sim.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>

#include "game/app/screen_registry.h"
#include "sim/game_run.h"
#include "testing/script.h"
#include "testing/script_player.h"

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
    ScriptPlayer player(std::move(script), game.loop(), game.trace(), g_shot);
    ScriptPlayer::Step step;
    while ((step = player.advance()) == ScriptPlayer::Step::ShowFrame) game.frame();
    traceOut.flush();
    if (step == ScriptPlayer::Step::Failed) {
        errors << "kelmora-sim: " << player.error() << "\n";
        return 2;
    }
    return 0;
}

// --- stepping mode ----------------------------------------------------------------

namespace {
// The trace on a plain descriptor, so that a copy made by fork() can send
// the rest of its trace elsewhere by putting another file in its place.
class FdOut : public std::streambuf {
public:
    // The put area is the whole buffer, 65536 bytes; the next byte after that lands in `overflow`,
    // which empties the buffer and stores it at the front.
    explicit FdOut(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }
    ~FdOut() override { sync(); }

protected:
    int overflow(int c) override {
        if (sync() != 0) return traits_type::eof();
        if (c != traits_type::eof()) {
            *pptr() = static_cast<char>(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override {
        const char* p = pbase();
        while (p < pptr()) {
            ssize_t n = ::write(fd_, p, static_cast<size_t>(pptr() - p));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return -1;
            p += n;
        }
        setp(buffer_, buffer_ + sizeof buffer_);
        return 0;
    }

private:
    int fd_;
    char buffer_[1 << 16];
};

// Cuts a byte stream into lines. What follows a newline stays in `buffered_` for the next call:
// after reading `a`, a newline and `@en` it returns `a` and keeps `@en` until the rest and its
// newline arrive. Text without a newline is dropped when the channel closes.
class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd) {}
    // False when the channel has closed.
    bool next(std::string& line) {
        for (;;) {
            if (auto nl = buffered_.find('\n'); nl != std::string::npos) {
                line = buffered_.substr(0, nl);
                buffered_.erase(0, nl + 1);
                return true;
            }
            char chunk[1 << 16];
            ssize_t n = ::read(fd_, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            buffered_.append(chunk, static_cast<size_t>(n));
        }
    }

private:
    int fd_;
    std::string buffered_;
};

void answer(int channel, const std::string& text, int passFd = -1) {
    std::string line = text + "\n";
    iovec io{line.data(), line.size()};
    msghdr msg{};
    msg.msg_iov = &io;
    msg.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    if (passFd >= 0) {
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        cmsghdr* c = CMSG_FIRSTHDR(&msg);
        c->cmsg_level = SOL_SOCKET;
        c->cmsg_type = SCM_RIGHTS;
        c->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(c), &passFd, sizeof(int));
    }
    // The rest goes in plain sends: only the first carries the descriptor.
    while (io.iov_len > 0) {
        // With MSG_NOSIGNAL a peer that has gone gives an error here instead of a SIGPIPE that
        // would end the run.
        ssize_t n = ::sendmsg(channel, &msg, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        // After a partial send the text moves up: if 4 of the 9 bytes of `branched` and its
        // newline went out, 5 are left.
        io.iov_base = static_cast<char*>(io.iov_base) + n;
        io.iov_len -= static_cast<size_t>(n);
        msg.msg_control = nullptr;
        msg.msg_controllen = 0;
    }
}

// Everything this process has buffered goes out before a fork, so that no
// copy writes it a second time.
void flushAll(std::ostream& trace) {
    trace.flush();
    std::cout.flush();
    std::clog.flush();
    std::cerr.flush();
    std::fflush(nullptr);
}

int openForWriting(const std::string& path) { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644); }

// A copy puts its own files where the trace and standard error were.
void takeOver(int fileFd, int targetFd) {
    ::dup2(fileFd, targetFd);
    ::close(fileFd);
}

// What a control line asks for.
struct Control {
    std::string name, tracePath, errorsPath;
};

// Words are split at white space, so a path cannot contain any. A missing path stays empty, and
// opening it fails, which `step` answers as an error.
Control readControl(const std::string& line) {
    std::istringstream words(line);
    Control c;
    words >> c.name >> c.tracePath >> c.errorsPath;
    return c;
}
}  // namespace

int step(const Options& options, int channel, const std::string& tracePath, std::ostream& errors) {
    if (!checkFirstScene(options, errors)) return 2;
    const int traceFd = openForWriting(tracePath);
    if (traceFd < 0) {
        errors << "kelmora-sim: cannot write trace '" << tracePath << "'\n";
        return 2;
    }
    // Declared before the game, so it is destroyed after it: what the game's shutdown traces when
    // a copy returns still reaches the file.
    FdOut traceBuffer(traceFd);
    std::ostream traceOut(&traceBuffer);
    GameRun game(options, traceOut);
    LineReader reader(channel);
    std::string line, pending;
    int linesPlayed = 0;
    while (reader.next(line)) {
        // Blank lines are kept too, so that line numbers match the script.
        if (line.empty() || line[0] != '@') {
            pending += line + "\n";
            continue;
        }
        // Copies that kept going and have ended.
        while (::waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        // The piece so far, numbered as lines of the whole script.
        std::istringstream piece(pending);
        const int pieceLines = static_cast<int>(std::count(pending.begin(), pending.end(), '\n'));
        pending.clear();
        std::optional<ScriptError> error;
        auto commands = parseScript(piece, error);
        if (error) {
            answer(channel, "error script line " + std::to_string(linesPlayed + error->line) + ": " + error->message);
            continue;
        }
        for (Command& c : commands) c.line += linesPlayed;
        // Raised before playing, so a piece whose command fails still counts its lines.
        linesPlayed += pieceLines;
        ScriptPlayer player(std::move(commands), game.loop(), game.trace(), g_shot);
        ScriptPlayer::Step played;
        while ((played = player.advance()) == ScriptPlayer::Step::ShowFrame) game.frame();
        flushAll(traceOut);
        if (played == ScriptPlayer::Step::Failed) {
            answer(channel, "error " + player.error());
            continue;
        }

        const Control control = readControl(line);
        // The name is looked at only after the piece has played, so the run has moved on even when
        // the answer is an unknown control line.
        const bool ends = control.name == "@end" || control.name == "@look";
        if (!ends && control.name != "@branch") {
            answer(channel, "error unknown control line '" + line + "'");
            continue;
        }
        const int copyTrace = openForWriting(control.tracePath);
        const int copyErrors = openForWriting(control.errorsPath);
        int pair[2] = {-1, -1};
        if (copyTrace < 0 || copyErrors < 0 ||
            (!ends && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)) {
            for (int fd : {copyTrace, copyErrors}) if (fd >= 0) ::close(fd);
            answer(channel, "error cannot make the copy's files: " + std::string(std::strerror(errno)));
            continue;
        }
        const pid_t copy = ::fork();
        if (copy < 0) {
            for (int fd : {copyTrace, copyErrors, pair[0], pair[1]}) if (fd >= 0) ::close(fd);
            answer(channel, "error cannot fork: " + std::string(std::strerror(errno)));
            continue;
        }
        if (copy == 0) {
            // `traceBuffer` writes to this number, so from here the copy's trace goes to its own
            // file while the original's is untouched.
            takeOver(copyTrace, traceFd);
            takeOver(copyErrors, STDERR_FILENO);
            if (ends) {
                // Nothing more comes in or goes out on the channel: the copy
                // finishes as a script ending here does.
                int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
                takeOver(nothing, channel);
                if (control.name == "@look") {
                    Command dump;
                    dump.op = Op::Dump;
                    ScriptPlayer(std::vector<Command>{dump}, game.loop(), game.trace(), g_shot).advance();
                }
                traceOut.flush();
                // Returns through the caller like a finished script, so the exit status the
                // original waits for is the one the caller gives the process.
                return 0;
            }
            ::close(pair[0]);
            takeOver(pair[1], channel);
            // Lines already read ahead belong to the original; the copy drops them and listens
            // only to its own socket, with game state and line count carried over.
            reader = LineReader(channel);
            continue;
        }
        ::close(copyTrace);
        ::close(copyErrors);
        if (ends) {
            // Waits for this copy, so its files are complete before the answer is sent.
            int status = 0;
            while (::waitpid(copy, &status, 0) < 0 && errno == EINTR) {
            }
            // A copy killed by a signal has no exit status and is answered as `ended -1`.
            answer(channel, "ended " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1));
        } else {
            ::close(pair[1]);
            // Sending hands the receiver its own descriptor, so this end can be closed right
            // after.
            answer(channel, "branched", pair[0]);
            ::close(pair[0]);
        }
    }
    // Whoever stepped this run has gone and wants nothing more of it.
    flushAll(traceOut);
    ::_exit(0);
}

}  // namespace kelmora::sim
