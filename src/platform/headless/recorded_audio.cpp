/*
 * Turns each audio request into one trace line and keeps no playback state, so a stop or resume is
 * written even when nothing was started. The effect id is what links a start to its later stop.
 */
#include "platform/headless/recorded_audio.h"

#include <cmath>

namespace kel::headless {
namespace {
// Volumes such as 0.15 are written as 0.15, not 0.15000000596.
double tidy(float v) { return std::round(static_cast<double>(v) * 1e6) / 1e6; }
}  // namespace

void RecordedAudio::playMusic(const std::string& file, bool loop, bool) {
    trace_.write("music_play", {{"file", file}, {"loop", loop}});
}
void RecordedAudio::pauseMusic() { trace_.write("music_pause"); }
void RecordedAudio::resumeMusic() { trace_.write("music_resume"); }
void RecordedAudio::setMusicVolume(float v) { trace_.write("music_volume", {{"value", tidy(v)}}); }
// Pitch, pan, gain and the exists flag are left out, so two plays that differ only in those give
// the same line.
void RecordedAudio::playEffect(unsigned id, const std::string& file, bool loop, float, float, float, bool) {
    trace_.write("sfx_play", {{"file", file}, {"loop", loop}, {"id", id}});
}
void RecordedAudio::stopEffect(unsigned id) { trace_.write("sfx_stop", {{"id", id}}); }
void RecordedAudio::stopAllEffects() { trace_.write("sfx_stop_all"); }
void RecordedAudio::setEffectsVolume(float v) { trace_.write("sfx_volume", {{"value", tidy(v)}}); }
void RecordedAudio::pauseAllEffects() { trace_.write("sfx_pause_all"); }
void RecordedAudio::resumeAllEffects() { trace_.write("sfx_resume_all"); }

}  // namespace kel::headless
