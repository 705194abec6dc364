#pragma once
// The simple audio service: one background music stream and fire-and-forget
// effects addressed by id.
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kel {

// What a backend does with the requests. `exists` tells it whether the file
// was found; a missing sound plays silence.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void playMusic(const std::string& file, bool loop, bool exists) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float v) = 0;
    virtual void playEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan, float gain,
                            bool exists) = 0;
    // A spoken line (Audio::setVoices): heard whole, so a stop of all effects
    // leaves it to its end, and a second one waits for the first rather than
    // talking over it. A backend that plays it as any effect may leave this be.
    virtual void playVoice(unsigned id, const std::string& file, float pan, float gain, bool exists) {
        playEffect(id, file, false, 1.0f, pan, gain, exists);
    }
    virtual void stopEffect(unsigned id) = 0;
    // Ends every effect and loop; a voice that has started plays to its end.
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float v) = 0;
    // The application went to / came back from the background: every
    // playing effect halts where it is and later goes on from there.
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
};

class Audio {
public:
    static Audio& instance();  // one for the process: see engine_context.h
    void setBackend(AudioBackend* backend) { backend_ = backend; }

    void playBackgroundMusic(const std::string& file, bool loop);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void setBackgroundMusicVolume(float v);
    // The files that are spoken lines: played once, one of them is a voice,
    // which the backend hears whole (AudioBackend::playVoice). Everything
    // else is an effect. The game names them from the asset build's list.
    void setVoices(const std::vector<std::string>& files) { voices_ = {files.begin(), files.end()}; }
    bool isVoice(const std::string& file) const { return voices_.count(file) > 0; }
    // Ids are unique and never 0.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    // Id 0 or an id never handed out does nothing.
    void stopEffect(unsigned id);
    void stopAllEffects();
    void setEffectsVolume(float v);
    void pauseAllEffects();
    void resumeAllEffects();
    // A looping effect plays until it is stopped by id or by stopping all.
    bool isLoopPlaying(unsigned id) const { return loops_.count(id) > 0; }

    float musicVolume() const { return musicVolume_; }
    float effectsVolume() const { return effectsVolume_; }
    void reset();

private:
    bool checkFile(const std::string& file);

    AudioBackend* backend_ = nullptr;
    // Ids are handed out in order, so those below nextId_ (all of them, once
    // the counter has wrapped) are the issued ones: nothing kept per id.
    unsigned nextId_ = 1;
    bool idsWrapped_ = false;
    // Looping effects still playing (stopped ones leave): bounded by what is
    // audible at once, not by the life of the process.
    std::set<unsigned> loops_;
    std::set<std::string> voices_;
    float musicVolume_ = 1, effectsVolume_ = 1;
};

}  // namespace kel
