/*
 * Keeps playback state in plain members and emits a trace line for each request, without making a
 * sound. An effect stays in the map until it is stopped, looping or not, since nothing here runs
 * out by itself. Music is a file name with a playing and a paused flag. Requests that change
 * nothing are traced too.
 */
#include "engine/audio.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/trace.h"

namespace eng {
namespace {
bool soundFileExists(const std::string& file) {
    if (Engine* engine = Engine::current()) return engine->files().exists(file);
    FileUtils plain;   // no engine (a lone unit test): the name is a path as it stands
    return plain.exists(file);
}

const char* loopFlag(bool loop) { return loop ? "loop=1" : "loop=0"; }

// Volumes are pulled into range before they are stored or traced: 1.4 gives 1, -0.2 gives 0.
float clampVolume(float v) { return std::clamp(v, 0.0f, 1.0f); }
}   // namespace

unsigned RecordingAudio::playEffect(const std::string& file, bool loop, float, float, float) {
    // Looked up before the trace line so that a failed play shows id=0. It uses up no number: a
    // good, a missing and a good file give 1, 0 and 2.
    const bool found = soundFileExists(file);
    const unsigned id = found ? nextId_++ : 0;
    trace::emit("effect", "play " + trace::quoted(file) + " id=" + std::to_string(id) + " " + loopFlag(loop));
    if (!found) {
        logLine("audio", "sound effect not found: " + file);
        return 0;
    }
    playing_[id] = file;
    return id;
}

void RecordingAudio::stopEffect(unsigned id) {
    trace::emit("effect", "stop id=" + std::to_string(id));
    playing_.erase(id);
}

void RecordingAudio::stopAllEffects() {
    trace::emit("effect", "stopall");
    playing_.clear();
}

void RecordingAudio::pauseAllEffects() { trace::emit("effect", "pauseall"); }
void RecordingAudio::resumeAllEffects() { trace::emit("effect", "resumeall"); }

void RecordingAudio::setEffectsVolume(float v) {
    effectsVolume_ = clampVolume(v);
    trace::emit("effects", "volume " + trace::realf(effectsVolume_));
}

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop) {
    trace::emit("music", "play " + trace::quoted(file) + " " + loopFlag(loop));
    musicFile_ = file;
    musicPaused_ = false;
    // A missing file still ends the earlier music, whose name is already replaced.
    musicPlaying_ = soundFileExists(file);
    if (!musicPlaying_) logLine("audio", "music not found: " + file);
}

void RecordingAudio::stopBackgroundMusic() {
    trace::emit("music", "stop");
    musicPlaying_ = false;
    musicPaused_ = false;
}

void RecordingAudio::pauseBackgroundMusic() {
    trace::emit("music", "pause");
    // A pause while no music plays is traced but sets no flag.
    if (musicPlaying_) musicPaused_ = true;
}

void RecordingAudio::resumeBackgroundMusic() {
    trace::emit("music", "resume");
    musicPaused_ = false;
}

void RecordingAudio::setBackgroundMusicVolume(float v) {
    musicVolume_ = clampVolume(v);
    trace::emit("music", "volume " + trace::realf(musicVolume_));
}

}   // namespace eng
