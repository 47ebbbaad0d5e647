#include "engine/sound/mp3_stream.h"

#include <mpg123.h>

#include <mutex>

#include "engine/log.h"

namespace eng {
namespace {

constexpr std::size_t kFrameBytes = 2 * sizeof(std::int16_t);
// The rates a mixer may ask for: a phone's device runs at 44.1 or 48 kHz, never outside this.
constexpr int kLowestRate = 8000;
constexpr int kHighestRate = 192000;
// Reads in a row that bring no sound before a stream counts as ended (a damaged file must not
// keep the audio thread spinning).
constexpr int kMostEmptyReads = 8;

void initialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

bool decodedOk(int result) { return result == MPG123_OK || result == MPG123_NEW_FORMAT; }

}   // namespace

std::unique_ptr<Mp3Stream> Mp3Stream::open(const std::string& path, std::string& why, int rate) {
    initialiseOnce();
    if (rate < kLowestRate || rate > kHighestRate) {
        why = "the mixing rate " + std::to_string(rate) + " Hz is not one it decodes to";
        return nullptr;
    }
    int error = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    if (!handle) {
        why = mpg123_plain_strerror(error);
        return nullptr;
    }
    std::unique_ptr<Mp3Stream> stream(new Mp3Stream);
    stream->handle_ = handle;
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Only the mixer's format is allowed: libmpg123 resamples (and doubles a mono channel) itself.
    // Fixing the one format before the file is opened also means a damaged frame later on cannot
    // switch it mid-stream.
    mpg123_format_none(handle);
    if (mpg123_format(handle, rate, MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK) {
        why = mpg123_strerror(handle);
        return nullptr;
    }
    if (mpg123_open(handle, path.c_str()) != MPG123_OK) {
        why = mpg123_strerror(handle);
        return nullptr;
    }
    long got = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(handle, &got, &channels, &encoding) != MPG123_OK || got != rate || channels != 2 ||
        encoding != MPG123_ENC_SIGNED_16) {
        why = std::string("no MP3 sound in it (") + mpg123_strerror(handle) + ")";
        return nullptr;
    }
    return stream;
}

Mp3Stream::~Mp3Stream() {
    if (handle_) {
        mpg123_close(handle_);
        mpg123_delete(handle_);
    }
}

std::size_t Mp3Stream::read(std::int16_t* out, std::size_t frames) {
    std::size_t done = 0;
    int emptyReads = 0;
    while (done < frames && !ended_ && emptyReads < kMostEmptyReads) {
        std::size_t got = 0;
        const int result = mpg123_read(handle_, out + done * 2, (frames - done) * kFrameBytes, &got);
        if (!decodedOk(result)) ended_ = true;
        emptyReads = got == 0 ? emptyReads + 1 : 0;
        done += got / kFrameBytes;
    }
    return done;
}

bool Mp3Stream::rewind() {
    if (mpg123_seek(handle_, 0, SEEK_SET) < 0) return false;
    ended_ = false;
    return true;
}

std::shared_ptr<const Pcm> decodeMp3(const std::string& path, std::string& why, double longestSeconds, int rate) {
    std::unique_ptr<Mp3Stream> stream = Mp3Stream::open(path, why, rate);
    if (!stream) return nullptr;
    auto pcm = std::make_shared<Pcm>();
    const auto longest = static_cast<std::size_t>(longestSeconds * rate);
    constexpr std::size_t kBlock = 4096;
    while (pcm->frames() < longest) {
        const std::size_t before = pcm->frames();
        const std::size_t block = std::min(kBlock, longest - before);
        pcm->samples.resize((before + block) * 2);
        const std::size_t got = stream->read(pcm->samples.data() + before * 2, block);
        pcm->samples.resize((before + got) * 2);
        if (got < block) break;
    }
    if (pcm->frames() == 0) {
        why = "no sound decoded from it";
        return nullptr;
    }
    if (pcm->frames() >= longest) {
        std::int16_t probe[2];
        if (stream->read(probe, 1) == 1) {
            logLine("engine", "the sound " + path + " is longer than " +
                                  std::to_string(static_cast<int>(longestSeconds)) + " s; only its beginning is kept");
        }
    }
    pcm->samples.shrink_to_fit();
    return pcm;
}

}   // namespace eng
