/*
 * Keeps volumes, effect ids and running loops, and forwards requests to the backend when one is
 * set. Without a backend this state still changes, so ids and loop queries keep working. A missing
 * file is still passed on, marked as absent.
 */
#include "engine/audio.h"

#include <algorithm>

#include "engine/assets.h"

namespace kel {

bool Audio::checkFile(const std::string& file) {
    std::string why;
    if (assetExists(file, &why)) return true;
    reportAssetProblemOnce("sound", file, why + "; playing silence");
    return false;
}

void Audio::playBackgroundMusic(const std::string& file, bool loop) {
    bool exists = checkFile(file);
    if (backend_) backend_->playMusic(file, loop, exists);
}

void Audio::pauseBackgroundMusic() {
    if (backend_) backend_->pauseMusic();
}

void Audio::resumeBackgroundMusic() {
    if (backend_) backend_->resumeMusic();
}

void Audio::setBackgroundMusicVolume(float v) {
    musicVolume_ = std::clamp(v, 0.0f, 1.0f);
    if (backend_) backend_->setMusicVolume(musicVolume_);
}

unsigned Audio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    unsigned id = nextId_++;
    // Unsigned overflow brings the counter to 0, which is never a valid id, so numbering restarts
    // at 1.
    if (nextId_ == 0) {
        nextId_ = 1;
        idsWrapped_ = true;
    }
    if (loop) loops_.insert(id);
    bool exists = checkFile(file);
    if (!backend_) return id;
    if (!loop && pitch == 1.0f && isVoice(file)) backend_->playVoice(id, file, pan, gain, exists);
    else backend_->playEffect(id, file, loop, pitch, pan, gain, exists);
    return id;
}

void Audio::stopEffect(unsigned id) {
    // With nextId_ at 4, ids 1 to 3 were issued and 4 is ignored; after a wrap the comparison
    // proves nothing, so any nonzero id passes.
    if (id == 0 || (id >= nextId_ && !idsWrapped_)) return;
    loops_.erase(id);
    if (backend_) backend_->stopEffect(id);
}

void Audio::stopAllEffects() {
    loops_.clear();
    if (backend_) backend_->stopAllEffects();
}

void Audio::pauseAllEffects() {
    if (backend_) backend_->pauseAllEffects();
}

void Audio::resumeAllEffects() {
    if (backend_) backend_->resumeAllEffects();
}

void Audio::setEffectsVolume(float v) {
    effectsVolume_ = std::clamp(v, 0.0f, 1.0f);
    if (backend_) backend_->setEffectsVolume(effectsVolume_);
}

// The backend stays installed and gets no call from here.
void Audio::reset() {
    loops_.clear();
    voices_.clear();
    nextId_ = 1;
    idsWrapped_ = false;
    musicVolume_ = effectsVolume_ = 1;
}

}  // namespace kel
