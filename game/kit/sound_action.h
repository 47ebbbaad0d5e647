// SoundAction: a timed action that plays one sound effect for exactly its duration. Put it in an
// action sequence to start a sound at a fixed moment of a choreography; when the action ends —
// its time is up, its node's actions are stopped, or its node leaves the scene — the effect is
// stopped, so a clip longer than the duration is cut off there, and a looping one repeats until
// then and no longer. It does not consult the sound settings: the effects volume governs it.
//
//   layer->runAction(eng::act::sequence({eng::act::delay(2.0), SoundAction::create("Pellorin.mp3", 4.26, 0)}));
#pragma once

#include <memory>
#include <string>

#include "engine/action.h"

class SoundAction : public eng::IntervalAction {
public:
    // loop non-zero: the effect loops until the action stops; 0: it plays once.
    static std::shared_ptr<SoundAction> create(const std::string& fileName, double duration, int loop);
    SoundAction(std::string fileName, double duration, int loop);

    const std::string& getFileName() const { return fileName_; }
    unsigned getID() const { return effectId_; }   // 0 until started (and when the file is missing)
    int getIDD() const { return loop_; }

    eng::ActionPtr clone() const override;
    eng::ActionPtr reverse() const override;

protected:
    void onStart() override;
    void onStop() override;

private:
    std::string fileName_;
    int loop_ = 0;
    unsigned effectId_ = 0;
};
