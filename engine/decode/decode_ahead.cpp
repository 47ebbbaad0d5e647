#include "engine/decode/decode_ahead.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace eng::decode {

bool DecodingPicture::ready() const {
    std::lock_guard lock(mutex_);
    return state_ == State::Done || state_ == State::Taken;
}

void DecodingPicture::runIfQueued() {
    {
        std::lock_guard lock(mutex_);
        if (state_ != State::Queued) return;
        state_ = State::Running;
    }
    run();
}

void DecodingPicture::run() {
    Pixels pixels;
    std::string why;
    bool ok = true;
    if (width_ > 0) {
        // A file swapped since (for a huge picture, say) is not decoded at all.
        int width = 0, height = 0;
        ok = pictureFileSize(path_, width, height, why);
        if (ok && (width != width_ || height != height_)) {
            ok = false;
            why = "its size changed";
        }
    }
    ok = ok && decodePictureFile(path_, pixels, why);
    if (ok && prepare_) ok = prepare_(pixels, why);
    if (!ok) pixels = Pixels{};
    {
        std::lock_guard lock(mutex_);
        ok_ = ok;
        pixels_ = std::move(pixels);
        why_ = std::move(why);
        state_ = State::Done;
    }
    done_.notify_all();
}

bool DecodingPicture::take(Pixels& out, std::string& why) {
    runIfQueued();
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return state_ != State::Running; });
    if (state_ == State::Taken) {
        why = "its pixels were taken already";
        return false;
    }
    state_ = State::Taken;
    out = std::move(pixels_);
    pixels_ = Pixels{};
    why = std::move(why_);
    return ok_;
}

int DecodeAhead::defaultWorkers() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return 0;
#else
    // A screen's pictures decode in a few tens of milliseconds on one core, and its first draw is
    // some hundreds of milliseconds away: two workers are plenty and leave the rest alone.
    const unsigned cores = std::thread::hardware_concurrency();
    return cores <= 2 ? 1 : 2;
#endif
}

DecodeAhead::DecodeAhead(int workers) : workers_(std::max(0, workers)) {}

DecodeAhead::~DecodeAhead() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

std::shared_ptr<DecodingPicture> DecodeAhead::start(std::string path, PreparePixels prepare, int width, int height) {
    auto picture = std::make_shared<DecodingPicture>(std::move(path), std::move(prepare), width, height);
    if (workers_ == 0) return picture;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(picture);
        if (threads_.empty()) startWorkers();
    }
    wake_.notify_one();
    return picture;
}

void DecodeAhead::startWorkers() {
    try {
        for (int i = 0; i < workers_; ++i) threads_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
        // No thread to be had: what is queued is decoded when it is taken, as with no workers.
        if (threads_.empty()) queue_.clear();
    }
}

void DecodeAhead::work() {
    for (;;) {
        std::shared_ptr<DecodingPicture> next;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            next = queue_.front().lock();   // null: its owner let go before its turn
            queue_.pop_front();
        }
        if (next) next->runIfQueued();
    }
}

}   // namespace eng::decode
