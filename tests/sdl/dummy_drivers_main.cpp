// Test main for the desktop backend's tests: SDL's dummy video and audio
// drivers unless the caller chose others, so no test needs a display or a
// sound card however it is started.
#include <SDL.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
