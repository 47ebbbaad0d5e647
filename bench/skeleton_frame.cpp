// What the skeleton runtime costs per frame: 60 skeletons of 20 bones and 20 slots, each playing
// a looping animation that keys every bone (rotate, translate and scale, bezier curves) and some
// slot colours, advanced by 1/60 s, posed and turned into quads in one draw list. The frame
// budget aimed at is 0.5 ms on one core.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/skeleton_crowd.h"
#include "engine/draw_list.h"
#include "skeleton/animation_state.h"
#include "skeleton/atlas.h"
#include "skeleton/atlas_link.h"
#include "skeleton/json_reader.h"
#include "skeleton/pose.h"
#include "skeleton/skeleton_draw.h"

namespace {

constexpr int kSkeletons = 60;
constexpr int kBones = 20;

// A bone tree (each bone's parent is bone (i − 1) / 2), one slot and one part per bone, and one
// 2-second looping animation in the newer encoding.
std::string benchSkeletonJson() {
    std::string bones = R"({"name":"b0"})";
    std::string slots, attachments, timelines, colours;
    for (int i = 0; i < kBones; ++i) {
        const std::string n = std::to_string(i);
        const std::string b = std::string("b").append(n), s = std::string("s").append(n),
                          r = std::string("r").append(n);
        if (i > 0) {
            bones += R"(,{"name":")" + b + R"(","parent":"b)" + std::to_string((i - 1) / 2) +
                     R"(","x":30,"y":4,"rotation":)" + std::to_string(i * 7) + R"(,"length":30})";
        }
        slots +=
            std::string(i ? "," : "") + R"({"name":")" + s + R"(","bone":")" + b + R"(","attachment":")" + r + R"("})";
        attachments += std::string(i ? "," : "") + R"(")" + s + R"(":{")" + r + R"(":{"x":15,"width":30,"height":12}})";
        timelines +=
            std::string(i ? "," : "") + R"(")" + b + R"(":{)" +
            R"("rotate":[{"value":0,"curve":[0.3,10,0.7,20]},{"time":1,"value":25,"curve":[1.3,20,1.7,5]},{"time":2,"value":0}],)" +
            R"("translate":[{"curve":[0.4,1,0.6,2,0.4,0,0.6,1]},{"time":1,"x":3,"y":2},{"time":2}],)" +
            R"("scale":[{},{"time":1,"x":1.1,"y":0.9},{"time":2}]})";
        if (i % 4 == 0) {
            colours +=
                std::string(colours.empty() ? "" : ",") + R"(")" + s +
                R"(":{"rgba":[{"color":"ffffffff"},{"time":1,"color":"ff8080c0"},{"time":2,"color":"ffffffff"}]})";
        }
    }
    return R"({"skeleton":{"spine":"4.1.17"},"bones":[)" + bones + R"(],"slots":[)" + slots +
           R"(],"skins":[{"name":"default","attachments":{)" + attachments + R"(}}],"animations":{"idle":{"bones":{)" +
           timelines + R"(},"slots":{)" + colours + "}}}}";
}

std::string benchAtlas() {
    std::string atlas = "bench.png\nsize: 512,512\n";
    for (int i = 0; i < kBones; ++i) {
        atlas.append("r").append(std::to_string(i)).append("\nbounds:").append(std::to_string((i % 10) * 40));
        atlas.append(",").append(std::to_string((i / 10) * 40)).append(",30,12\n");
        if (i % 3 == 0) atlas.append("rotate:90\n");
    }
    return atlas;
}

void BM_SkeletonFrame(benchmark::State& bench) {
    skel::LoadReport report("bench");
    const skel::Atlas atlas = skel::readAtlas(benchAtlas(), report);
    std::shared_ptr<skel::SkeletonData> data = skel::readSkeletonJson(benchSkeletonJson(), 1, report);
    skel::linkAttachments(*data, atlas, report);
    if (report.problems() > 0 || data->bones.size() != kBones || data->slots.size() != kBones) {
        bench.SkipWithError("the benchmark skeleton did not load cleanly");
        return;
    }

    skelbench::SkeletonCrowd crowd(data, "idle", kSkeletons);
    eng::DrawList list;
    for (auto _ : bench) {
        crowd.frame(list);
        benchmark::DoNotOptimize(list.commands().data());
    }
    bench.counters["quads"] = static_cast<double>(list.size());
}

BENCHMARK(BM_SkeletonFrame)->Unit(benchmark::kMicrosecond);

}   // namespace
