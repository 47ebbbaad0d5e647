// What loading a screen's pictures costs the frame that builds the screen: decoding each at once
// (as every picture was loaded before it was decoded ahead) against reading each one's size from
// its header and queuing its decode, and how long the decodes then take to be ready with the
// workers and the taking thread sharing them. The pictures are the game's sixteen largest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/decode/decode_ahead.h"
#include "engine/decode/picture.h"

namespace {

const std::vector<std::string>& screenPictures() {
    static const std::vector<std::string> files = [] {
        std::vector<std::filesystem::path> all;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(TUMBLEROOT_DEFAULT_RESOURCES))
            if (entry.is_regular_file() && entry.path().extension() == ".png") all.push_back(entry.path());
        std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
            return std::filesystem::file_size(a) > std::filesystem::file_size(b);
        });
        std::vector<std::string> names;
        for (std::size_t i = 0; i < all.size() && i < 16; ++i) names.push_back(all[i].string());
        return names;
    }();
    return files;
}

void BM_DecodeScreenPicturesAtOnce(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& file : screenPictures()) {
            eng::decode::Pixels pixels;
            std::string why;
            benchmark::DoNotOptimize(eng::decode::decodePictureFile(file, pixels, why));
        }
    }
    state.counters["pictures"] = static_cast<double>(screenPictures().size());
}
BENCHMARK(BM_DecodeScreenPicturesAtOnce)->Unit(benchmark::kMillisecond);

// Only what the building frame pays: the headers read and the decodes queued.
void BM_QueueScreenPicturesAhead(benchmark::State& state) {
    eng::decode::DecodeAhead decoder;
    for (auto _ : state) {
        std::vector<std::shared_ptr<eng::decode::DecodingPicture>> pictures;
        for (const std::string& file : screenPictures()) {
            int width = 0, height = 0;
            std::string why;
            if (eng::decode::pictureFileSize(file, width, height, why)) pictures.push_back(decoder.start(file));
        }
        state.PauseTiming();
        for (const auto& picture : pictures) {
            eng::decode::Pixels pixels;
            std::string why;
            picture->take(pixels, why);
        }
        state.ResumeTiming();
    }
}
// A fixed count: each round also waits, untimed, for its decodes to end.
BENCHMARK(BM_QueueScreenPicturesAhead)->Iterations(30)->Unit(benchmark::kMillisecond);

// From the queuing to the last picture's pixels, the taking thread decoding what no worker began.
void BM_ScreenPicturesReadyAhead(benchmark::State& state) {
    eng::decode::DecodeAhead decoder(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<std::shared_ptr<eng::decode::DecodingPicture>> pictures;
        for (const std::string& file : screenPictures()) pictures.push_back(decoder.start(file));
        for (const auto& picture : pictures) {
            eng::decode::Pixels pixels;
            std::string why;
            benchmark::DoNotOptimize(picture->take(pixels, why));
        }
    }
}
BENCHMARK(BM_ScreenPicturesReadyAhead)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}   // namespace
