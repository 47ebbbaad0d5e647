// Pictures decoded ahead of their first draw, on a few worker threads, for any backend.
//
// A new screen asks for its pictures when it is built, but draws them only some frames later (a
// change of screen fades the old one out first). Decoding them in the frame that builds the
// screen stalls that frame for tens of milliseconds; here a backend starts each decode at load
// time, knowing the picture's size from its header, and takes the pixels when it first draws the
// picture. Taking never waits for the queue: a picture no worker has begun is decoded right away
// on the taking thread, and only one a worker is decoding is waited for. So a backend built with
// no workers (a browser without threads) still works: each picture is decoded at its first draw.
//
// Lifetimes: the queue holds pictures weakly, so one whose owner let go before a worker reached
// it is never decoded, and one let go mid-decode is finished by its worker and then freed. The
// service's destructor drops the queue and joins the workers after their current decode; what was
// still queued is decoded by whoever takes it.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/decode/picture.h"

namespace eng::decode {

// Rewrites decoded pixels into the layout a backend draws from (run where the decode ran, so on
// a worker); false, with `why`, when it cannot.
using PreparePixels = std::function<bool(Pixels&, std::string& why)>;

// One picture on its way: made by DecodeAhead::start, owned by the texture that will draw it.
class DecodingPicture {
public:
    // `width` × `height`, when given, is the size the file must still have: one whose header says
    // another is not decoded.
    DecodingPicture(std::string path, PreparePixels prepare, int width = 0, int height = 0)
        : path_(std::move(path)), prepare_(std::move(prepare)), width_(width), height_(height) {}

    // Whether take() has its answer without decoding or waiting.
    bool ready() const;
    // The decoded (and prepared) pixels, once: decoded here when no worker has begun, waited for
    // when one is decoding. False, with `why`, when the picture does not decode or was taken.
    bool take(Pixels& out, std::string& why);
    // Decodes it unless it was begun already (a worker's turn).
    void runIfQueued();

private:
    enum class State { Queued, Running, Done, Taken };
    void run();

    const std::string path_;
    const PreparePixels prepare_;
    const int width_;
    const int height_;
    mutable std::mutex mutex_;
    std::condition_variable done_;
    State state_ = State::Queued;
    bool ok_ = false;
    Pixels pixels_;
    std::string why_;
};

class DecodeAhead {
public:
    // `workers`: threads started with the first picture (0: every picture is decoded when taken).
    explicit DecodeAhead(int workers = defaultWorkers());
    ~DecodeAhead();
    DecodeAhead(const DecodeAhead&) = delete;
    DecodeAhead& operator=(const DecodeAhead&) = delete;

    // Queues the picture file at `path` for decoding; `prepare` (may be empty) runs after it. A
    // picture decoded again gives the size it had (see DecodingPicture).
    std::shared_ptr<DecodingPicture> start(std::string path, PreparePixels prepare = {}, int width = 0, int height = 0);

    // A few workers, leaving the cores to the frame and to the rest of the system; none where
    // threads cannot be started.
    static int defaultWorkers();

private:
    void startWorkers();   // with mutex_ held
    void work();

    const int workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::weak_ptr<DecodingPicture>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}   // namespace eng::decode
