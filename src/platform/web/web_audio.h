#pragma once
// The engine's audio service on Web Audio. The page's audio.js does the
// work (decoding with the browser's own mp3, wav and m4a decoders, one
// music source, effects by id); this class only forwards the requests.
#include "engine/audio.h"

namespace kel::web {

class WebAudio : public AudioBackend {
public:
    void playMusic(const std::string& file, bool loop, bool exists) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float v) override;
    void playEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan, float gain,
                    bool exists) override;
    void playVoice(unsigned id, const std::string& file, float pan, float gain, bool exists) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float v) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;

    // The whole output, music and effects, held while the page is hidden.
    static void suspendOutput();
    static void resumeOutput();
};

}  // namespace kel::web
