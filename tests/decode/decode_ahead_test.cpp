// Pictures decoded ahead on worker threads: the same pixels as a decode on the spot, whatever the
// order they are taken in; nothing decoded for a picture let go before its turn; failures that
// say why; taking that never waits for the queue; and a clean stop with decodes under way.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/decode/decode_ahead.h"
#include "engine/decode/picture.h"
#include "tests/support/temp_folder.h"

namespace {

using eng::decode::DecodeAhead;
using eng::decode::DecodingPicture;
using eng::decode::Pixels;

std::string resources() {
    const char* other = std::getenv("TUMBLEROOT_TEST_RESOURCES");
    return other && *other ? other : TUMBLEROOT_DEFAULT_RESOURCES;
}

// The game's own pictures, in a fixed order.
std::vector<std::string> gamePictures(std::size_t most) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(resources()))
        if (entry.is_regular_file() && entry.path().extension() == ".png") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    if (files.size() > most) files.resize(most);
    return files;
}

// A prepare step that holds every decode until the gate opens, and notes what it prepared and on
// which thread.
class Gate {
public:
    eng::decode::PreparePixels prepare(const std::string& name) {
        return [this, name](Pixels&, std::string&) {
            std::unique_lock lock(mutex_);
            ++entered_;
            prepared_.push_back(name);
            threads_.insert(std::this_thread::get_id());
            changed_.notify_all();
            changed_.wait(lock, [&] { return open_; });
            return true;
        };
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    void waitUntilEntered(int count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return entered_ >= count; });
    }
    std::vector<std::string> prepared() {
        std::lock_guard lock(mutex_);
        return prepared_;
    }
    bool ranOn(std::thread::id id) {
        std::lock_guard lock(mutex_);
        return threads_.count(id) != 0;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    int entered_ = 0;
    std::vector<std::string> prepared_;
    std::set<std::thread::id> threads_;
};

// One worker, held at the gate while it decodes the first of `count` of the game's pictures.
struct HeldWorker {
    HeldWorker(std::size_t count, const std::string& name) : files(gamePictures(count)) {
        if (files.size() != count) return;
        held = decoder.start(files[0], gate.prepare(name));
        gate.waitUntilEntered(1);
    }
    ~HeldWorker() { gate.open(); }   // before the decoder joins its worker
    std::vector<std::string> files;
    Gate gate;
    DecodeAhead decoder{1};
    std::shared_ptr<DecodingPicture> held;
};

TEST(DecodeAhead, ManyPicturesAtOnceGiveTheSamePixelsAsADecodeOnTheSpot) {
    const std::vector<std::string> files = gamePictures(48);
    ASSERT_GE(files.size(), 8u) << "the game's resources are built";
    for (int workers : {0, 1, 3}) {
        SCOPED_TRACE(std::to_string(workers) + " workers");
        DecodeAhead decoder(workers);
        std::vector<std::shared_ptr<DecodingPicture>> pictures;
        for (const std::string& file : files) pictures.push_back(decoder.start(file));
        // Taken last first: the last are still queued (decoded by the taker), the first done.
        for (std::size_t i = files.size(); i-- > 0;) {
            SCOPED_TRACE(files[i]);
            Pixels ahead, now;
            std::string why, whyNow;
            ASSERT_TRUE(pictures[i]->take(ahead, why)) << why;
            ASSERT_TRUE(eng::decode::decodePictureFile(files[i], now, whyNow)) << whyNow;
            EXPECT_EQ(ahead.width, now.width);
            EXPECT_EQ(ahead.height, now.height);
            EXPECT_EQ(ahead.opaque, now.opaque);
            EXPECT_TRUE(ahead.rgba == now.rgba);
        }
    }
}

TEST(DecodeAhead, APictureLetGoBeforeItsTurnIsNeverDecodedAndOneLetGoMidwayIsFinishedSafely) {
    HeldWorker worker(3, "midway");
    ASSERT_TRUE(worker.held) << "the game's resources are built";
    Gate& gate = worker.gate;
    auto neverRun = worker.decoder.start(worker.files[1], gate.prepare("never run"));
    auto kept = worker.decoder.start(worker.files[2], gate.prepare("kept"));
    worker.held.reset();
    neverRun.reset();
    gate.open();
    // Left to the worker, which meets the pictures in their order: `kept` last.
    for (int i = 0; i < 2000 && !kept->ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(kept->ready());
    Pixels pixels;
    std::string why;
    ASSERT_TRUE(kept->take(pixels, why)) << why;
    EXPECT_FALSE(pixels.empty());
    EXPECT_EQ(gate.prepared(), (std::vector<std::string>{"midway", "kept"}));
}

TEST(DecodeAhead, APictureThatDoesNotDecodeSaysWhyAndGivesNoPixels) {
    const std::vector<std::string> files = gamePictures(1);
    ASSERT_EQ(files.size(), 1u);
    test_support::TempFolder temp;
    std::ifstream in(files[0], std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::size_t i = 60; i < bytes.size(); ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
    const std::string garbled = temp.file("garbled.png");   // its header reads, its data does not
    std::ofstream(garbled, std::ios::binary) << bytes;
    const auto refuse = [](Pixels&, std::string& why) {
        why = "the backend cannot hold it";
        return false;
    };
    struct Case {
        std::string file;
        eng::decode::PreparePixels prepare;
        const char* why;
    };
    const Case cases[] = {
        {temp.file("missing.png"), {}, "cannot be read"},
        {garbled, {}, "does not decode"},
        {files[0], refuse, "the backend cannot hold it"},
    };
    DecodeAhead decoder(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto picture = decoder.start(c.file, c.prepare);
        Pixels pixels;
        std::string why;
        EXPECT_FALSE(picture->take(pixels, why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_TRUE(pixels.empty() && pixels.rgba.empty());
        EXPECT_FALSE(picture->take(pixels, why)) << "taken once";
    }
}

TEST(DecodeAhead, TakingWaitsOnlyForADecodeUnderWay) {
    HeldWorker worker(2, "under way");
    ASSERT_TRUE(worker.held) << "the game's resources are built";
    Gate& gate = worker.gate;
    const std::vector<std::string>& files = worker.files;
    const std::shared_ptr<DecodingPicture> underWay = worker.held;
    auto queued = worker.decoder.start(files[1], [](Pixels&, std::string&) { return true; });
    // The worker is held at the gate: the queued picture is decoded here, without waiting.
    Pixels pixels;
    std::string why;
    EXPECT_FALSE(queued->ready());
    ASSERT_TRUE(queued->take(pixels, why)) << why;
    EXPECT_FALSE(underWay->ready());
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        gate.open();
    });
    ASSERT_TRUE(underWay->take(pixels, why)) << why;   // waited for the worker
    opener.join();
    EXPECT_FALSE(gate.ranOn(std::this_thread::get_id()));

    DecodeAhead none(0);
    Gate open;
    open.open();
    auto onTheSpot = none.start(files[0], open.prepare("no workers"));
    ASSERT_TRUE(onTheSpot->take(pixels, why)) << why;
    EXPECT_TRUE(open.ranOn(std::this_thread::get_id()));
}

TEST(DecodeAhead, StoppingWithDecodesUnderWayIsCleanAndWhatWasQueuedIsStillTaken) {
    const std::vector<std::string> files = gamePictures(10);
    ASSERT_GE(files.size(), 4u);
    Gate gate;
    std::vector<std::shared_ptr<DecodingPicture>> pictures;
    std::thread opener;
    {
        DecodeAhead decoder(2);
        for (const std::string& file : files) pictures.push_back(decoder.start(file, gate.prepare(file)));
        gate.waitUntilEntered(2);   // both workers are decoding
        pictures.front().reset();   // and one of theirs is let go
        opener = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            gate.open();
        });
    }   // stops while both are held
    opener.join();
    EXPECT_EQ(gate.prepared().size(), 2u) << "nothing more was begun once the service stopped";
    for (std::size_t i = 1; i < pictures.size(); ++i) {
        Pixels pixels;
        std::string why;
        EXPECT_TRUE(pictures[i]->take(pixels, why)) << files[i] << ": " << why;
    }
}

}   // namespace
