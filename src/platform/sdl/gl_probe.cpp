#include "platform/sdl/gl_probe.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "platform/sdl/gl_answer_memo.h"

#if defined(__linux__)
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;
#endif

namespace kel::sdl {
#if defined(__linux__)
namespace {
pid_t g_probe = 0;  // the copy, until it is waited for
int g_probeOutput = -1;
}  // namespace
#endif

std::string currentGlRenderer() {
    if (!SDL_GL_GetCurrentContext()) return {};
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}

int printGlRenderer() {
    SDL_Window* window = SDL_CreateWindow("gl probe", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 16, 16,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    const std::string name = context ? currentGlRenderer() : std::string();
    if (!name.empty()) std::printf("%s\n", name.c_str());
    std::fflush(stdout);  // the game stops waiting at the end of the line
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    return name.empty() ? 1 : 0;
}

bool hasGpuDevice(const std::string& devRoot) {
#if defined(__linux__)
    return !gpuDeviceNodes(devRoot).empty();
#else
    (void)devRoot;
    return true;
#endif
}

void startGlRendererProbe() {
#if defined(__linux__)
    if (g_probe || !hasGpuDevice()) return;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);  // dup2 clears close-on-exec
    char self[] = "/proc/self/exe", option[] = "--gl-renderer";
    char* argv[] = {self, option, nullptr};
    pid_t child = 0;
    const bool started = posix_spawn(&child, self, &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (!started) {
        close(out[0]);
        return;
    }
    g_probe = child;
    g_probeOutput = out[0];
#endif
}

#if defined(__linux__)
namespace {
// Reads the copy's line (a few seconds at most), then ends and reaps it.
std::optional<std::string> answerOf(pid_t probe, int output) {
    std::string text;
    // A driver that hangs must not hold the game's start: a few seconds,
    // then the game decides itself. The line is all the game needs; the
    // copy's tearing down of the driver is not waited for.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    char buffer[256];
    while (text.find('\n') == std::string::npos && text.size() < 4096) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{output, POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        ssize_t n = read(output, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // the copy is gone, with or without a line
        text.append(buffer, static_cast<size_t>(n));
    }
    close(output);
    kill(probe, SIGKILL);
    while (waitpid(probe, nullptr, 0) < 0 && errno == EINTR) {
    }
    const size_t end = text.find('\n');
    if (end == std::string::npos) return std::nullopt;  // no GL there, or it failed or hung
    text.resize(end);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return text;
}
}  // namespace
#endif

std::optional<std::string> glRendererOfAnotherProcess() {
#if defined(__linux__)
    if (!g_probe) return std::nullopt;
    auto answer = answerOf(g_probe, g_probeOutput);
    g_probe = 0, g_probeOutput = -1;
    return answer;
#else
    return std::nullopt;
#endif
}

void keepGlRendererAnswerLater(const std::string& file, const std::string& deviceNodes) {
#if defined(__linux__)
    if (!g_probe) return;
    // The game goes on at once; a thread of its own waits for the copy and
    // keeps what it says for the next start. Nothing in the game waits for it.
    std::thread([probe = g_probe, output = g_probeOutput, file, deviceNodes] {
        if (auto answer = answerOf(probe, output)) writeGlAnswer(file, deviceNodes, *answer);
    }).detach();
    g_probe = 0, g_probeOutput = -1;
#else
    (void)file, (void)deviceNodes;
#endif
}

}  // namespace kel::sdl
