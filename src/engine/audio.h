#pragma once
// The simple audio service: one background music stream and fire-and-forget
// effects addressed by id.
#include <memory>
#include <string>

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
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float v) = 0;
};

class Audio {
public:
    static Audio& instance();  // one for the process: see engine_context.h
    void setBackend(AudioBackend* backend) { backend_ = backend; }

    void playBackgroundMusic(const std::string& file, bool loop);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void setBackgroundMusicVolume(float v);
    // Ids are unique and never 0.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    // Id 0 or an id never handed out does nothing.
    void stopEffect(unsigned id);
    void stopAllEffects();
    void setEffectsVolume(float v);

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
    float musicVolume_ = 1, effectsVolume_ = 1;
};

}  // namespace kel
