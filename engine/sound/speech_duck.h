// A gain that gives way under speech, as a person talking to a child over music turns it down:
// while a voice plays the gain glides down by its depth, fast enough to be down before the first
// sound of a word (a voice clip opens with a little silence); once no voice has played for the
// hold it glides back up over the release. The hold bridges the pause between the clips of one
// sentence, so what gives way does not pump up and down between its words. The glides are even in
// decibels, one step a frame, so the change is heard as a smooth fade and not as a click.
//
// The mixer runs two: one on the music, one on every effect that is not itself speech (the pops
// and calls a scene plays around its words), each with its own depth and times.
//
// Fixed-size state, no allocation: the mixer runs it on the audio thread.
#pragma once

#include <cstddef>

namespace eng {

class SpeechDuck {
public:
    struct Shape {
        float depthDecibels;
        float attackSeconds;
        float holdSeconds;
        float releaseSeconds;
    };
    // The music: well down, and held through the pauses of a sentence.
    static constexpr Shape kMusic{15.0f, 0.04f, 0.4f, 0.6f};
    // The other effects: a pop or a call that overlaps a word steps back under it, and is itself
    // again soon after the word, since the game's timing of its effects is part of the scene.
    static constexpr Shape kEffects{20.0f, 0.04f, 0.15f, 0.3f};

    explicit SpeechDuck(Shape shape = kMusic, int rate = 44100);

    // Before each block of frames: whether speech sounds in it.
    void hear(bool speech);
    // The gain for each of the next `frames` frames (the glide moves on by as many). True when they
    // are all the same (not lowered, or held all the way down).
    bool fill(float* gains, std::size_t frames);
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
