// Sound for a host whose own audio thread asks for each buffer (a phone app's AudioTrack loop, a
// browser's audio worklet): the game's mixer with no device of its own.
//
// PulledAudio is the AudioEngine of one game, mixing at the rate the host's output runs at.
// AudioOutlet is what the host's audio thread reads from: it outlives the games that feed it, so
// a read before a game starts, between two games or after the last one is silence, never a
// dangling mixer. A read waits at most for the mixer's own short lock (an engine call that
// changes what plays, or the hand-over of a game), never for a frame or a decode, and allocates
// nothing. While the outlet is held (the app is in the background) a read is silence and the
// mixer stands still, so letting go brings back what was playing, where it was.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "engine/sound/mixed_audio.h"

namespace eng {

class PulledAudio : public MixedAudio {
public:
    explicit PulledAudio(int rate = kMixRate, std::size_t decodedBudget = kDecodedBudget);

    // Any thread: overwrites `out` with the next `frames` stereo frames of what plays.
    void mix(std::int16_t* out, std::size_t frames);

private:
    void lockMixer() const override { mutex_.lock(); }
    void unlockMixer() const override { mutex_.unlock(); }
    mutable std::mutex mutex_;
};

class AudioOutlet {
public:
    // The rates an output may run at.
    static constexpr int kLowestRate = 8000;
    static constexpr int kHighestRate = 192000;
    static bool usableRate(int rate) { return rate >= kLowestRate && rate <= kHighestRate; }

    // Any thread: fills `samples` interleaved 16-bit stereo samples (an odd last one is silence).
    void read(std::int16_t* samples, std::size_t count);

    // The game whose sound is read from now on (null: none). The one before is no longer read
    // once this returns, so it may be destroyed.
    void connect(PulledAudio* audio);
    // Any thread: while held, reads are silence and the mixer does not move on.
    void hold(bool held) { held_.store(held, std::memory_order_relaxed); }
    bool held() const { return held_.load(std::memory_order_relaxed); }

private:
    std::mutex mutex_;   // held by a read and by connect, never by a frame
    PulledAudio* audio_ = nullptr;
    std::atomic<bool> held_{false};
};

}   // namespace eng
