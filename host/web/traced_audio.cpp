/*
 * Sends each sound request first to the recorder and then, with the same arguments, to the wrapped
 * engine. The two number effects separately, so logIds_ ties their ids together: playEffect adds a
 * pair, stopEffect removes it and stopAllEffects empties the map.
 */
#include "host/web/traced_audio.h"

namespace host::web {

unsigned TracedAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    const unsigned logId = log_.playEffect(file, loop, pitch, pan, gain);
    const unsigned id = inner_.playEffect(file, loop, pitch, pan, gain);
    // An id of 0 gets no entry. If the engine answers 12 to the request the recorder numbered 3, a
    // later stopEffect(12) is logged as stopping 3.
    if (id != 0) logIds_[id] = logId;
    return id;
}

void TracedAudio::stopEffect(unsigned id) {
    const auto known = logIds_.find(id);
    // An id without an entry, such as one stopped before, is logged as 0.
    log_.stopEffect(known == logIds_.end() ? 0 : known->second);
    if (known != logIds_.end()) logIds_.erase(known);
    inner_.stopEffect(id);
}

void TracedAudio::stopAllEffects() {
    log_.stopAllEffects();
    logIds_.clear();
    inner_.stopAllEffects();
}

void TracedAudio::pauseAllEffects() {
    log_.pauseAllEffects();
    inner_.pauseAllEffects();
}

void TracedAudio::resumeAllEffects() {
    log_.resumeAllEffects();
    inner_.resumeAllEffects();
}

void TracedAudio::setEffectsVolume(float v) {
    log_.setEffectsVolume(v);
    inner_.setEffectsVolume(v);
}

void TracedAudio::playBackgroundMusic(const std::string& file, bool loop) {
    log_.playBackgroundMusic(file, loop);
    inner_.playBackgroundMusic(file, loop);
}

void TracedAudio::stopBackgroundMusic() {
    log_.stopBackgroundMusic();
    inner_.stopBackgroundMusic();
}

void TracedAudio::pauseBackgroundMusic() {
    log_.pauseBackgroundMusic();
    inner_.pauseBackgroundMusic();
}

void TracedAudio::resumeBackgroundMusic() {
    log_.resumeBackgroundMusic();
    inner_.resumeBackgroundMusic();
}

void TracedAudio::setBackgroundMusicVolume(float v) {
    log_.setBackgroundMusicVolume(v);
    inner_.setBackgroundMusicVolume(v);
}

}   // namespace host::web
