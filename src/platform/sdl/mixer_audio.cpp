#include "platform/sdl/mixer_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/assets.h"
#include "engine/log.h"
#include "platform/sdl/audio_driver.h"

namespace kel::sdl {
namespace {
// Clamping comes first, so out-of-range input cannot leave the mixer's 0 to 128 scale; 0.5 becomes
// 64.
int mixerVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

MixerAudio::~MixerAudio() {
    if (!open_) return;
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (int c = 0; c < kChannels; ++c) freeDelayed(c);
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
    // The mixer sums in float, so sounds that pile up past full scale reach
    // the limiter whole instead of clipped (16-bit sums clip as they add).
    const bool started = startAudioDriver(
        [](std::string& error) {
            if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) == 0) return true;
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
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    bytesPerSecond_ = rate * channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    outputChannels_ = channels;
    if (SDL_AUDIO_ISFLOAT(format) && SDL_AUDIO_BITSIZE(format) == 32) {
        limiter_ = std::make_unique<PeakLimiter>(rate, channels);
        Mix_SetPostMix(&MixerAudio::postMix, this);
    } else {
        kel::platformLog("audio", "the mixer is not float; sounds played at once may clip");
    }
    open_ = true;
    return true;
}

// On the audio thread, after the mixer has summed every channel and the music.
void MixerAudio::postMix(void* self, Uint8* stream, int bytes) {
    auto* audio = static_cast<MixerAudio*>(self);
    audio->limiter_->process(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float) /
                                                                   static_cast<std::size_t>(audio->outputChannels_));
}

double MixerAudio::now() const { return static_cast<double>(SDL_GetTicks64()) / 1000.0; }

// --- music -------------------------------------------------------------------

void MixerAudio::playMusic(const std::string& file, bool loop, bool exists) {
    if (!open_) return;
    // Halting comes before the check for a missing file, so the old track never plays on in place
    // of the new one.
    Mix_HaltMusic();
    // Asking for the loaded track again keeps it in memory and starts it from the beginning. After
    // a failed load musicFile_ may hold an older name, which does no harm because music_ is null
    // then.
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
    // Here the count is of plays, so 1 means once; Mix_PlayChannel counts repeats, so there once
    // is 0.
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
    // A null chunk is returned from the cache as well, so a file that failed is not read again.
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
    // Effects volume 0.5 with gain 0.5 gives 0.25, which is 32 of 128.
    Mix_Volume(channel, mixerVolume(effectsVolume_ * channelGain_[static_cast<size_t>(channel)]));
}

void MixerAudio::playEffect(unsigned id, const std::string& file, bool loop, float /*pitch*/, float pan, float gain,
                            bool exists) {
    // The mixer cannot change pitch; the game only ever asks for 1.
    if (!open_ || !exists) return;
    Mix_Chunk* chunk = chunkFor(file);
    if (!chunk) return;
    start(id, chunk, loop, pan, gain);
}

int MixerAudio::start(unsigned id, Mix_Chunk* chunk, bool loop, float pan, float gain) {
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return -1;  // every channel busy: this one is dropped
    if (unsigned previous = channelOwner_[static_cast<size_t>(channel)]) channelOfId_.erase(previous);
    channelOwner_[static_cast<size_t>(channel)] = id;
    channelOfId_[id] = channel;
    channelIsVoice_[static_cast<size_t>(channel)] = false;
    channelGain_[static_cast<size_t>(channel)] = gain;
    applyVolume(channel);
    float p = std::clamp(pan, -1.0f, 1.0f);
    if (p == 0) Mix_SetPanning(channel, 255, 255);
    else Mix_SetPanning(channel, static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 - p))),
                        static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 + p))));
    return channel;
}

double MixerAudio::voiceSecondsLeft() const {
    bool speaking = false;
    for (int c = 0; c < kChannels; ++c)
        if (channelIsVoice_[static_cast<size_t>(c)] && Mix_Playing(c)) speaking = true;
    double at = pausedAt_ >= 0 ? pausedAt_ : now();  // the voices stand still while paused
    return speaking ? std::max(0.0, voiceEndsAt_ - at) : 0.0;
}

void MixerAudio::freeDelayed(int channel) {
    Delayed& d = delayed_[static_cast<size_t>(channel)];
    if (!d.chunk) return;
    Mix_FreeChunk(d.chunk);  // made over our bytes: frees the chunk, not them
    d.chunk = nullptr;
    d.bytes.clear();
    d.bytes.shrink_to_fit();
}

void MixerAudio::playVoice(unsigned id, const std::string& file, float pan, float gain, bool exists) {
    if (!open_ || !exists) return;
    Mix_Chunk* chunk = chunkFor(file);
    if (!chunk) return;
    // Copies of voices that have ended go now, before a channel is reused.
    for (int c = 0; c < kChannels; ++c)
        if (delayed_[static_cast<size_t>(c)].chunk && !Mix_Playing(c)) freeDelayed(c);
    double wait = voiceSecondsLeft();
    double length = bytesPerSecond_ > 0 ? static_cast<double>(chunk->alen) / bytesPerSecond_ : 0;
    Mix_Chunk* play = chunk;
    Delayed later;
    if (wait > 0 && bytesPerSecond_ > 0) {
        // The voice speaking now is heard out first: this one plays behind as much silence.
        int channels = 2;
        Uint16 format = 0;
        Mix_QuerySpec(nullptr, &format, &channels);
        auto frame = static_cast<size_t>(channels) * (SDL_AUDIO_BITSIZE(format) / 8);
        auto silence = static_cast<size_t>(wait * bytesPerSecond_) / frame * frame;
        later.bytes.assign(silence, 0);
        later.bytes.insert(later.bytes.end(), chunk->abuf, chunk->abuf + chunk->alen);
        later.chunk = Mix_QuickLoad_RAW(later.bytes.data(), static_cast<Uint32>(later.bytes.size()));
        if (later.chunk) play = later.chunk;
        else wait = 0;
    }
    int channel = start(id, play, false, pan, gain);
    if (channel < 0) {
        if (later.chunk) Mix_FreeChunk(later.chunk);
        return;
    }
    freeDelayed(channel);
    if (later.chunk) delayed_[static_cast<size_t>(channel)] = std::move(later);
    channelIsVoice_[static_cast<size_t>(channel)] = true;
    voiceEndsAt_ = now() + wait + length;
}

int MixerAudio::channelOf(unsigned id) const {
    auto it = channelOfId_.find(id);
    // An effect that ended by itself stays in the map until its channel is reused, so the mixer is
    // asked as well.
    if (it == channelOfId_.end() || !Mix_Playing(it->second)) return -1;
    return it->second;
}

void MixerAudio::stopEffect(unsigned id) {
    auto it = channelOfId_.find(id);
    // No check of open_ is needed, as ids enter the map only while the device is open.
    if (it == channelOfId_.end()) return;
    // The channel has only been ours while the id still owns it.
    if (channelOwner_[static_cast<size_t>(it->second)] == id) Mix_HaltChannel(it->second);
    channelOwner_[static_cast<size_t>(it->second)] = 0;
    channelOfId_.erase(it);
}

// Loops and effects end at once; a voice that has started speaks to its end
// (a praise word cut in its first syllable is a click, not a word).
void MixerAudio::stopAllEffects() {
    if (!open_) return;
    for (int c = 0; c < kChannels; ++c) {
        auto i = static_cast<size_t>(c);
        if (channelIsVoice_[i] && Mix_Playing(c)) continue;
        Mix_HaltChannel(c);
        if (channelOwner_[i]) channelOfId_.erase(channelOwner_[i]);
        channelOwner_[i] = 0;
        channelIsVoice_[i] = false;
    }
}

// Mixer channels pause in place: a looping tool sound resumes mid-loop.
// A voice halted with the rest ends that much later: the next one still waits for it.
void MixerAudio::pauseAllEffects() {
    if (!open_) return;
    Mix_Pause(-1);
    if (pausedAt_ < 0) pausedAt_ = now();
}

void MixerAudio::resumeAllEffects() {
    if (!open_) return;
    Mix_Resume(-1);
    if (pausedAt_ >= 0) voiceEndsAt_ += now() - pausedAt_;
    pausedAt_ = -1;
}

void MixerAudio::setEffectsVolume(float v) {
    // Stored even while closed, so effects started after opening use it.
    effectsVolume_ = std::clamp(v, 0.0f, 1.0f);
    if (!open_) return;
    for (int c = 0; c < kChannels; ++c) applyVolume(c);
}

}  // namespace kel::sdl
