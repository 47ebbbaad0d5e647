#include "engine/sdl/mp3_stream.h"

#include <mpg123.h>

#include <mutex>

#include "engine/log.h"

namespace eng::sdl {
namespace {

constexpr std::size_t kFrameBytes = 2 * sizeof(std::int16_t);
constexpr std::size_t kPieceBytes = 16 * 1024;
// Reads in a row that bring no sound before a stream counts as ended (a damaged file must not
// keep the audio thread spinning).
constexpr int kMostEmptyReads = 8;

void initialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

bool decodedOk(int result) { return result == MPG123_OK || result == MPG123_NEW_FORMAT; }

}  // namespace

std::unique_ptr<Mp3Stream> Mp3Stream::open(const std::string& path, std::string& why) {
    initialiseOnce();
    int error = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    if (!handle) {
        why = mpg123_plain_strerror(error);
        return nullptr;
    }
    std::unique_ptr<Mp3Stream> stream(new Mp3Stream);
    stream->handle_ = handle;
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Signed 16-bit at whatever rate and channel count the file has; converted afterwards.
    mpg123_format_none(handle);
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i) mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);

    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_open(handle, path.c_str()) != MPG123_OK) {
        why = mpg123_strerror(handle);
        return nullptr;
    }
    if (mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 ||
        (channels != 1 && channels != 2)) {
        why = std::string("no MP3 sound in it (") + mpg123_strerror(handle) + ")";
        return nullptr;
    }
    // The format found is the format kept: a damaged frame later on cannot switch it mid-stream.
    mpg123_format_none(handle);
    mpg123_format(handle, rate, channels, encoding);
    if (rate != kMixRate || channels != 2) {
        stream->convert_ = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(channels), static_cast<int>(rate),
                                              AUDIO_S16SYS, 2, kMixRate);
        if (!stream->convert_) {
            why = std::string("cannot convert its sound: ") + SDL_GetError();
            return nullptr;
        }
        stream->piece_.resize(kPieceBytes);
    }
    return stream;
}

Mp3Stream::~Mp3Stream() {
    if (convert_) SDL_FreeAudioStream(convert_);
    if (handle_) {
        mpg123_close(handle_);
        mpg123_delete(handle_);
    }
}

bool Mp3Stream::decodeMore() {
    std::size_t bytes = 0;
    const int result = mpg123_read(handle_, piece_.data(), piece_.size(), &bytes);
    if (bytes > 0 && SDL_AudioStreamPut(convert_, piece_.data(), static_cast<int>(bytes)) != 0) return false;
    return decodedOk(result);
}

std::size_t Mp3Stream::read(std::int16_t* out, std::size_t frames) {
    std::size_t done = 0;
    int emptyReads = 0;
    while (done < frames && emptyReads < kMostEmptyReads) {
        const std::size_t wanted = (frames - done) * kFrameBytes;
        std::size_t got = 0;
        if (!convert_) {
            if (ended_) break;
            const int result = mpg123_read(handle_, out + done * 2, wanted, &got);
            if (!decodedOk(result)) ended_ = true;
        } else {
            const int taken = SDL_AudioStreamGet(convert_, out + done * 2, static_cast<int>(wanted));
            if (taken < 0) break;
            got = static_cast<std::size_t>(taken);
            if (got == 0) {
                if (ended_) break;
                if (!decodeMore()) {
                    ended_ = true;
                    SDL_AudioStreamFlush(convert_);   // what the converter still holds comes out
                }
            }
        }
        emptyReads = got == 0 ? emptyReads + 1 : 0;
        done += got / kFrameBytes;
    }
    return done;
}

bool Mp3Stream::rewind() {
    if (mpg123_seek(handle_, 0, SEEK_SET) < 0) return false;
    if (convert_) SDL_AudioStreamClear(convert_);
    ended_ = false;
    return true;
}

std::shared_ptr<const Pcm> decodeMp3(const std::string& path, std::string& why, double longestSeconds) {
    std::unique_ptr<Mp3Stream> stream = Mp3Stream::open(path, why);
    if (!stream) return nullptr;
    auto pcm = std::make_shared<Pcm>();
    const auto longest = static_cast<std::size_t>(longestSeconds * kMixRate);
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
            logLine("engine", "the sound " + path + " is longer than " + std::to_string(static_cast<int>(longestSeconds)) +
                                  " s; only its beginning is kept");
        }
    }
    pcm->samples.shrink_to_fit();
    return pcm;
}

}  // namespace eng::sdl
