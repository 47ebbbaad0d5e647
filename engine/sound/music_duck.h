// The music's gain under speech, as a person talking to a child over music turns it down: while a
// voice plays the music glides down by kDepthDecibels, fast enough to be down before the first
// sound of a word (a voice clip opens with a little silence); once no voice has played for
// kHoldSeconds it glides back up over kReleaseSeconds. The hold bridges the pause between the
// clips of one sentence, so the music does not pump up and down between its words. The glides are
// even in decibels, one step a frame, so the change is heard as a smooth fade and not as a click.
//
// Fixed-size state, no allocation: the mixer runs it on the audio thread.
#pragma once

#include <cstddef>

namespace eng {

class MusicDuck {
public:
    static constexpr float kDepthDecibels = 15.0f;
    static constexpr float kAttackSeconds = 0.04f;
    static constexpr float kHoldSeconds = 0.4f;
    static constexpr float kReleaseSeconds = 0.6f;

    explicit MusicDuck(int rate = 44100);

    // Before each block of frames: whether speech sounds in it.
    void hear(bool speech);
    // The music's gain for each of the next `frames` frames (the glide moves on by as many).
    void fill(float* gains, std::size_t frames);
    float gain() const { return gain_; }
    // The gain at the bottom of the duck.
    float floor() const { return floor_; }

private:
    float gain_ = 1;
    float floor_;
    float down_;                // gain factor a frame on the way down
    float up_;                  // and on the way back up
    std::size_t hold_;          // frames the duck is held after the last speech
    std::size_t holding_ = 0;   // frames it is held still: speech plays or has just ended
};

}   // namespace eng
