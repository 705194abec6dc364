#include "platform/sdl/gl_probe.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>

#if defined(__linux__)
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;
#endif

namespace kel::sdl {
namespace {
bool g_answersOption = false;
}

void setAnswersGlRendererOption(bool answers) { g_answersOption = answers; }

int printGlRenderer() {
    SDL_Window* window = SDL_CreateWindow("gl probe", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 16, 16,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = context ? reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")) : nullptr;
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (name) std::printf("%s\n", reinterpret_cast<const char*>(name));
    std::fflush(stdout);  // the game stops waiting at the end of the line
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    return name ? 0 : 1;
}

std::optional<std::string> glRendererOfAnotherProcess() {
#if defined(__linux__)
    if (!g_answersOption) return std::nullopt;
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char self[] = "/proc/self/exe", option[] = "--gl-renderer";
    char* argv[] = {self, option, nullptr};
    pid_t child = 0;
    const bool started = posix_spawn(&child, self, &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    if (started) {
        // A driver that hangs must not hold the game's start: a few seconds, then the game decides itself.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        char buffer[256];
        // The line is all the game needs; the copy's tearing down of the
        // driver is not waited for.
        while (text.find('\n') == std::string::npos && text.size() < 4096) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd p{out[0], POLLIN, 0};
            if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
            ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;  // the copy is gone, with or without a line
            text.append(buffer, static_cast<size_t>(n));
        }
    }
    close(out[0]);
    if (!started) return std::nullopt;
    kill(child, SIGKILL);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    const size_t end = text.find('\n');
    if (end == std::string::npos) return std::nullopt;  // no GL there, or it failed or hung
    text.resize(end);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return text;
#else
    return std::nullopt;
#endif
}

}  // namespace kel::sdl
