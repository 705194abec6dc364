#pragma once
// Whole-file audio decoding through FFmpeg, for formats SDL2_mixer cannot
// read itself (AAC in m4a): decoded once to PCM in the mixer's own format.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kel::sdl {

struct PcmFormat {
    int rate = 44100;
    SDL_AudioFormat format = AUDIO_S16SYS;  // AUDIO_U8, AUDIO_S16SYS, AUDIO_S32SYS or AUDIO_F32SYS
    int channels = 2;
};

// Interleaved samples of the first audio stream of `path`, or nothing with
// the reason in `error`. Refuses to produce more than `maxBytes`.
std::optional<std::vector<uint8_t>> decodeAudioFile(const std::string& path, const PcmFormat& out, std::string& error,
                                                    size_t maxBytes = 64u << 20);

}  // namespace kel::sdl
