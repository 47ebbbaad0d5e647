// GameApp: the game's application object. The platform creates it through the native entry point
// (shell/entry.h) and calls it when launching has finished, when the app goes to the background
// and when it comes back. Launching fixes the view and the design window, the language and the
// launch keys of the settings store, hands the host its settings, tells the audio engine which
// sounds are speech and starts the splash.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/application.h"

class GameApp : public eng::Application {
public:
    // `speechSounds`: beginnings of the names of the sound files that are speech.
    explicit GameApp(std::vector<std::string> speechSounds = {}) : speechSounds_(std::move(speechSounds)) {}
    // 8 bits each of red, green, blue and alpha, 24-bit depth, 8-bit stencil, no multisampling.
    eng::ContextAttributes contextAttributes() const override;
    bool launchFinished() override;
    // Background mutes (volumes to 0, effects paused) and pauses the engine; foreground resumes
    // and gives back the volumes set before the background, only those whose switch is on.
    void enteredBackground() override;
    void willEnterForeground() override;

private:
    void chooseLanguage();
    void resetSpineFlags();
    void writeAdKeys();

    // The volumes in force when the game went to the background (a second background call before
    // the foreground keeps them: the volumes are 0 by then).
    std::vector<std::string> speechSounds_;
    bool inBackground_ = false;
    float musicVolumeBefore_ = 1.0f;
    float effectsVolumeBefore_ = 1.0f;
};
