#include "platform/sdl/mixer_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/assets.h"
#include "engine/log.h"
#include "platform/sdl/audio_driver.h"

namespace kel::sdl {
namespace {
int mixerVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

MixerAudio::~MixerAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [name, sound] : sounds_)
        if (sound->chunk) Mix_FreeChunk(sound->chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudio::open() {
    if (triedOpen_) return open_;
    triedOpen_ = true;
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    std::string why;
    const bool started = startAudioDriver(
        [](std::string& error) {
            if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) return true;
            error = Mix_GetError();
            return false;
        },
        nullptr, &why);
    if (!started) {
        kel::platformLog("audio", "no audio device, the game runs silent: " + why);
        Mix_Quit();
        return false;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;
    return true;
}

// --- music -------------------------------------------------------------------

void MixerAudio::playMusic(const std::string& file, bool loop, bool exists) {
    if (!open_) return;
    Mix_HaltMusic();
    if (music_ && musicFile_ != file) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    if (!exists) return;  // the engine has reported the missing file
    if (!music_) {
        std::string why;
        auto path = kel::assetFilePath(file, &why);
        if (!path) {
            reportAssetProblemOnce("sound", file, why + "; playing silence");
            return;
        }
        music_ = Mix_LoadMUS(path->c_str());
        if (!music_) {
            reportAssetProblemOnce("music", file, std::string("cannot be played: ") + Mix_GetError());
            return;
        }
        musicFile_ = file;
    }
    Mix_PlayMusic(music_, loop ? -1 : 1);
}

void MixerAudio::pauseMusic() {
    if (open_) Mix_PauseMusic();
}

void MixerAudio::resumeMusic() {
    if (open_) Mix_ResumeMusic();
}

void MixerAudio::setMusicVolume(float v) {
    if (open_) Mix_VolumeMusic(mixerVolume(v));
}

// --- effects -----------------------------------------------------------------

Mix_Chunk* MixerAudio::chunkFor(const std::string& file) {
    auto it = sounds_.find(file);
    if (it != sounds_.end()) return it->second->chunk;
    auto sound = std::make_unique<Sound>();
    std::string why;
    auto checked = kel::assetFilePath(file, &why);
    if (!checked) {
        reportAssetProblemOnce("sound", file, why + "; playing silence");
        sounds_[file] = std::move(sound);
        return nullptr;
    }
    const std::string& path = *checked;
    // The mixer tells wav, mp3 and ogg by their bytes, whatever the name: the
    // pack's .m4a voices are stored as MP3 (tools/assets/mixer-form.sh).
    sound->chunk = Mix_LoadWAV(path.c_str());
    if (!sound->chunk && open_)
        reportAssetProblemOnce("sound", file, std::string("cannot be decoded (") + Mix_GetError() + "); playing silence");
    Mix_Chunk* chunk = sound->chunk;
    sounds_[file] = std::move(sound);
    return chunk;
}

void MixerAudio::applyVolume(int channel) {
    Mix_Volume(channel, mixerVolume(effectsVolume_ * channelGain_[static_cast<size_t>(channel)]));
}

void MixerAudio::playEffect(unsigned id, const std::string& file, bool loop, float /*pitch*/, float pan, float gain,
                            bool exists) {
    // The mixer cannot change pitch; the game only ever asks for 1.
    if (!open_ || !exists) return;
    Mix_Chunk* chunk = chunkFor(file);
    if (!chunk) return;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return;  // every channel busy: this one is dropped
    if (unsigned previous = channelOwner_[static_cast<size_t>(channel)]) channelOfId_.erase(previous);
    channelOwner_[static_cast<size_t>(channel)] = id;
    channelOfId_[id] = channel;
    channelGain_[static_cast<size_t>(channel)] = gain;
    applyVolume(channel);
    float p = std::clamp(pan, -1.0f, 1.0f);
    if (p == 0) Mix_SetPanning(channel, 255, 255);
    else Mix_SetPanning(channel, static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 - p))),
                        static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 + p))));
}

int MixerAudio::channelOf(unsigned id) const {
    auto it = channelOfId_.find(id);
    if (it == channelOfId_.end() || !Mix_Playing(it->second)) return -1;
    return it->second;
}

void MixerAudio::stopEffect(unsigned id) {
    auto it = channelOfId_.find(id);
    if (it == channelOfId_.end()) return;
    // The channel has only been ours while the id still owns it.
    if (channelOwner_[static_cast<size_t>(it->second)] == id) Mix_HaltChannel(it->second);
    channelOwner_[static_cast<size_t>(it->second)] = 0;
    channelOfId_.erase(it);
}

void MixerAudio::stopAllEffects() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    std::fill(channelOwner_.begin(), channelOwner_.end(), 0u);
    channelOfId_.clear();
}

// Mixer channels pause in place: a looping tool sound resumes mid-loop.
void MixerAudio::pauseAllEffects() {
    if (open_) Mix_Pause(-1);
}

void MixerAudio::resumeAllEffects() {
    if (open_) Mix_Resume(-1);
}

void MixerAudio::setEffectsVolume(float v) {
    effectsVolume_ = std::clamp(v, 0.0f, 1.0f);
    if (!open_) return;
    for (int c = 0; c < kChannels; ++c) applyVolume(c);
}

}  // namespace kel::sdl
