/*
 * Implements the audio interface by forwarding requests to a trace that it shares with whoever
 * constructs it, adding no timing or playback state.
 */
#pragma once
// An audio backend that plays nothing and writes every request to the trace.
#include "engine/audio.h"
#include "platform/headless/trace.h"

namespace kel::headless {

class RecordedAudio : public AudioBackend {
public:
    explicit RecordedAudio(Trace& trace) : trace_(trace) {}
    void playMusic(const std::string& file, bool loop, bool exists) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float v) override;
    void playEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan, float gain,
                    bool exists) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float v) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;

private:
    // Not owned, so the trace must outlive this object; TraceRecorder keeps to this by declaring
    // its trace before its audio member.
    Trace& trace_;
};

}  // namespace kel::headless
