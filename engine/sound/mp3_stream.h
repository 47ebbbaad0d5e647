// MP3 files decoded with libmpg123 into the one format the sound mixer works in: signed 16-bit
// stereo, interleaved, at the mixer's rate (kMixRate unless the caller names another: a phone
// mixes at its device's own rate). A file at another rate or in mono (the voices are 22.05 kHz
// mono) is converted on the way by libmpg123's own resampler, so no other library is needed.
//
// An Mp3Stream decodes as it is read (the music: minutes of sound, never held whole); decodeMp3
// decodes a whole file at once (an effect or a voice, played many times).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/sound/music_source.h"

typedef struct mpg123_handle_struct mpg123_handle;

namespace eng {

class Mp3Stream : public MusicSource {
public:
    // Null, with the reason in `why`, when the file cannot be opened or holds no MP3 sound.
    static std::unique_ptr<Mp3Stream> open(const std::string& path, std::string& why, int rate = kMixRate);
    ~Mp3Stream() override;
    Mp3Stream(const Mp3Stream&) = delete;
    Mp3Stream& operator=(const Mp3Stream&) = delete;

    // Writes up to `frames` stereo frames to `out`; fewer only at the end of the sound (0 after
    // it). A frame that does not decode ends the sound early, never the program.
    std::size_t read(std::int16_t* out, std::size_t frames) override;
    // Back to the first frame; false when the file cannot be read again.
    bool rewind() override;

private:
    Mp3Stream() = default;

    mpg123_handle* handle_ = nullptr;
    bool ended_ = false;
};

// The whole file decoded, at most `longestSeconds` of it (a longer file is cut there, with a log
// line). Null, with the reason in `why`, when it does not decode to any sound.
std::shared_ptr<const Pcm> decodeMp3(const std::string& path, std::string& why, double longestSeconds = 120,
                                     int rate = kMixRate);

}   // namespace eng
