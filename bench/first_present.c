/* Preloaded into the game by scripts/window-bench.sh: on the first
 * SDL_RenderPresent it prints how many milliseconds have passed since the
 * moment in KELMORA_LAUNCHED_AT (nanoseconds on the realtime clock, taken just
 * before the game was started), then presents as usual. It works on any build
 * of the game, so today's build and this one are measured the same way. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef void (*Present)(void*);

void SDL_RenderPresent(void* renderer) {
    static Present real;
    static int shown;
    if (!real) real = (Present)dlsym(RTLD_NEXT, "SDL_RenderPresent");
    if (!shown) {
        shown = 1;
        const char* launched = getenv("KELMORA_LAUNCHED_AT");
        struct timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        if (launched) {
            double ms = ((double)now.tv_sec * 1e9 + (double)now.tv_nsec - strtod(launched, NULL)) / 1e6;
            fprintf(stderr, "first-present-ms %.1f\n", ms);
        }
    }
    if (real) real(renderer);
}
