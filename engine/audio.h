// The audio engine interface. Effects are played by file name with loop, pitch, pan and gain and
// get a unique non-zero id (0 when the file cannot be played, with a log line naming it). One
// effects volume applies at once to playing and future effects. Background music: play (replacing
// what plays), stop, pause, resume, volume. A volume of 0 mutes without stopping anything.
// The application names which effect files are speech: under speech the music is lowered, on
// top of its own volume, which reads back as it was set.
// Backends: RecordingAudio (headless, below) and the engine's own mixer, which the desktop feeds
// to SDL audio and the phone and browser hosts pull from.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/speech_names.h"

namespace eng {

class AudioEngine {
public:
    virtual ~AudioEngine() = default;
    virtual unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                                float gain = 1.0f) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float v) = 0;
    virtual float getEffectsVolume() const = 0;
    // Effects played from now on whose file name starts with one of `beginnings` are speech
    // (replaces the names given before).
    virtual void setSpeechSounds(std::vector<std::string> beginnings) = 0;

    virtual void playBackgroundMusic(const std::string& file, bool loop = true) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual void setBackgroundMusicVolume(float v) = 0;
    virtual float getBackgroundMusicVolume() const = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
};

// Plays nothing; records state and writes the trace lines of the event log (`effect play "F"
// id=N loop=0/1`, `effect stop id=N`, `effect stopall|pauseall|resumeall`, `effects volume V`,
// `music play "F" loop=0/1`, `music stop|pause|resume`, `music volume V`). Ids count up from 1;
// a file that does not exist gives id 0 and a log line. Which sounds are speech is kept, not
// written: it changes nothing the log shows.
class RecordingAudio : public AudioEngine {
public:
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float v) override;
    float getEffectsVolume() const override { return effectsVolume_; }
    void setSpeechSounds(std::vector<std::string> beginnings) override { speech_ = SpeechNames(std::move(beginnings)); }
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float v) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    bool isBackgroundMusicPlaying() const override { return musicPlaying_ && !musicPaused_; }

    // For tests: the effects that are playing now (id → file).
    const std::map<unsigned, std::string>& playingEffects() const { return playing_; }
    const std::string& musicFile() const { return musicFile_; }
    bool musicPaused() const { return musicPaused_; }
    bool isSpeech(const std::string& file) const { return speech_.contains(file); }

private:
    std::map<unsigned, std::string> playing_;
    unsigned nextId_ = 1;
    float effectsVolume_ = 1, musicVolume_ = 1;
    std::string musicFile_;
    bool musicPlaying_ = false, musicPaused_ = false;
    SpeechNames speech_;
};

}   // namespace eng
