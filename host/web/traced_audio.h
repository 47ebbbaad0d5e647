// The browser's sound requests in the page's log: every request goes to the real audio engine and
// is also written as the headless driver writes it ("effect play "NAME" id=N loop=0", "music play
// ...", through the engine's RecordingAudio), so the page's log names each sound the game asks
// for, whether or not the browser lets the page play it yet. The game gets the real engine's ids
// and answers; the log's ids are the recorder's, numbered as the driver numbers them.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio.h"

namespace host::web {

class TracedAudio : public eng::AudioEngine {
public:
    explicit TracedAudio(eng::AudioEngine& inner) : inner_(inner) {}

    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float v) override;
    float getEffectsVolume() const override { return inner_.getEffectsVolume(); }
    void setSpeechSounds(std::vector<std::string> beginnings) override {
        inner_.setSpeechSounds(std::move(beginnings));
    }
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float v) override;
    float getBackgroundMusicVolume() const override { return inner_.getBackgroundMusicVolume(); }
    bool isBackgroundMusicPlaying() const override { return inner_.isBackgroundMusicPlaying(); }

private:
    eng::AudioEngine& inner_;
    eng::RecordingAudio log_;
    std::map<unsigned, unsigned> logIds_;   // the real engine's id → the log's
};

}   // namespace host::web
