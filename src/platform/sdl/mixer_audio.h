#pragma once
// The engine's audio service on SDL2_mixer: one streamed background music
// and effects on mixer channels, addressed by the engine's effect ids.
#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "platform/sdl/peak_limiter.h"

namespace kel::sdl {

class MixerAudio : public AudioBackend {
public:
    // A burst (glitter, praise voice, taps) must never take the channel of a
    // looping tool sound, so there are far more channels than sounds at once.
    static constexpr int kChannels = 32;

    MixerAudio() = default;
    ~MixerAudio() override;
    // Opens the audio device. Without one, says so once and stays silent.
    bool open();
    bool isOpen() const { return open_; }

    void playMusic(const std::string& file, bool loop, bool exists) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float v) override;
    void playEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan, float gain,
                    bool exists) override;
    // A voice waits for one still speaking (after it, not over it), and a
    // stop of all effects leaves it to its end.
    void playVoice(unsigned id, const std::string& file, float pan, float gain, bool exists) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float v) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;

    // The channel an effect is playing on, or -1 (tests).
    int channelOf(unsigned id) const;
    // The decoded sound of a file, cached by name; null if it cannot be read.
    Mix_Chunk* chunkFor(const std::string& file);
    // The mixed output goes through this last (a postmix of the mixer), so
    // nothing the game plays at once clips; null until the device is open.
    const PeakLimiter* limiter() const { return limiter_.get(); }
    // Seconds until the voice that is speaking (or waiting) has ended (tests).
    double voiceSecondsLeft() const;

private:
    struct Sound {
        Mix_Chunk* chunk = nullptr;
    };
    void applyVolume(int channel);
    int start(unsigned id, Mix_Chunk* chunk, bool loop, float pan, float gain);
    static void postMix(void* self, Uint8* stream, int bytes);
    double now() const;

    bool open_ = false;
    bool triedOpen_ = false;
    std::map<std::string, std::unique_ptr<Sound>> sounds_;  // a failed file stays as a null chunk: logged once
    Mix_Music* music_ = nullptr;
    std::string musicFile_;
    float effectsVolume_ = 1;
    std::vector<unsigned> channelOwner_ = std::vector<unsigned>(kChannels, 0);
    std::vector<float> channelGain_ = std::vector<float>(kChannels, 1);
    std::map<unsigned, int> channelOfId_;
    std::vector<bool> channelIsVoice_ = std::vector<bool>(kChannels, false);
    // A voice that waits for the one speaking plays from a copy of its sound
    // behind as much silence; the copy lives as long as its channel plays it.
    struct Delayed {
        std::vector<Uint8> bytes;
        Mix_Chunk* chunk = nullptr;
    };
    std::vector<Delayed> delayed_ = std::vector<Delayed>(kChannels);
    void freeDelayed(int channel);
    double voiceEndsAt_ = 0;  // now() when the last voice asked for has ended
    double pausedAt_ = -1;    // now() when the effects were paused, while they are
    int bytesPerSecond_ = 0;
    int outputChannels_ = 2;  // set before the postmix is, read by it on the audio thread
    std::unique_ptr<PeakLimiter> limiter_;
};

}  // namespace kel::sdl
