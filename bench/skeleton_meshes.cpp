// What meshes cost per frame: 60 skeletons, each a chain of 6 bones under one weighted mesh of
// 100 vertices (a 20 × 5 grid, every vertex weighted over the two bones nearest it, 152
// triangles), playing a looping animation that turns every bone on bezier curves, keys the
// mesh's deform (400 offsets a key) and moves the target of a two-bone IK at the chain's end.
// Each frame advances them by 1/60 s, poses them (constraints included) and turns them into
// triangles in one draw list.
#include <benchmark/benchmark.h>

#include <memory>
#include <initializer_list>
#include <string>
#include <string_view>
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
constexpr int kBones = 6;   // b1 … b6 in a chain under the root, 30 long each
constexpr int kColumns = 20, kRows = 5;
constexpr float kBoneLength = 30;

std::string number(float v) { return std::to_string(v); }

// The pieces one after the other (appending: GCC 12 warns falsely on "literal" + temporary).
std::string cat(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view part : parts) out += part;
    return out;
}

std::string benchMeshJson() {
    std::string bones = R"({"name":"root"})";
    for (int i = 1; i <= kBones; ++i) {
        bones += cat({R"(,{"name":"b)", std::to_string(i), R"(","parent":")",
                      i == 1 ? std::string("root") : cat({"b", std::to_string(i - 1)}), R"(","x":)",
                      i == 1 ? std::string("0") : number(kBoneLength), R"(,"length":30})"});
    }
    bones += R"(,{"name":"target","parent":"root","x":170,"y":20})";
    // The grid spans the chain: x from 0 to 180, y from -20 to 20. A vertex at x lies on bone
    // k = x / 30 (1-based k + 1) and is shared with the next bone by how far along it is.
    std::string uvs, vertices, triangles;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const float x = 180.0f * c / (kColumns - 1), y = -20 + 40.0f * r / (kRows - 1);
            uvs += cat({uvs.empty() ? "" : ",", number(static_cast<float>(c) / (kColumns - 1)), ",",
                        number(1 - static_cast<float>(r) / (kRows - 1))});
            int bone = std::min(static_cast<int>(x / kBoneLength), kBones - 1);
            const float along = (x - bone * kBoneLength) / kBoneLength;
            const int next = std::min(bone + 1, kBones - 1);
            const float w = next == bone ? 0 : along;
            vertices +=
                cat({vertices.empty() ? "" : ",", "2,", std::to_string(bone + 1), ",", number(x - bone * kBoneLength),
                     ",", number(y), ",", number(1 - w), ",", std::to_string(next + 1), ",",
                     number(x - next * kBoneLength), ",", number(y), ",", number(w)});
        }
    }
    for (int r = 0; r + 1 < kRows; ++r) {
        for (int c = 0; c + 1 < kColumns; ++c) {
            const int i = r * kColumns + c;
            for (const int v : {i, i + 1, i + kColumns, i + 1, i + kColumns + 1, i + kColumns}) {
                triangles += cat({triangles.empty() ? "" : ",", std::to_string(v)});
            }
        }
    }
    std::string rotations;
    for (int i = 1; i <= kBones - 2; ++i) {
        rotations += cat(
            {i > 1 ? "," : "", R"("b)", std::to_string(i),
             R"(":{"rotate":[{"value":0,"curve":[0.3,5,0.7,10]},{"time":1,"value":12,"curve":[1.3,10,1.7,2]},{"time":2,"value":0}]})"});
    }
    std::string deform;
    for (int i = 0; i < 2 * 2 * kColumns * kRows; ++i)
        deform += cat({i ? "," : "", number(static_cast<float>(i % 7) - 3)});
    return R"({"skeleton":{"spine":"4.2.22"},"bones":[)" + bones +
           R"(],"slots":[{"name":"body","bone":"root","attachment":"worm"}],"ik":[{"name":"tail","bones":["b5","b6"],"target":"target"}],)" +
           R"("skins":[{"name":"default","attachments":{"body":{"worm":{"type":"mesh","uvs":[)" + uvs +
           R"(],"triangles":[)" + triangles + R"(],"vertices":[)" + vertices +
           R"(],"hull":10}}}}],"animations":{"crawl":{"bones":{)" + rotations +
           R"(,"target":{"translate":[{"curve":[0.5,0,0.5,10,0.5,0,0.5,10]},{"time":1,"x":-20,"y":30},{"time":2}]}},)" +
           R"("attachments":{"default":{"body":{"worm":{"deform":[{},{"time":1,"vertices":[)" + deform +
           R"(],"curve":[1.2,0.3,1.8,0.9]},{"time":2}]}}}}}}})";
}

void BM_SkeletonMeshFrame(benchmark::State& bench) {
    skel::LoadReport report("bench");
    const skel::Atlas atlas = skel::readAtlas("worm.png\nsize: 256,64\nworm\nbounds: 0,0,180,40\n", report);
    std::shared_ptr<skel::SkeletonData> data = skel::readSkeletonJson(benchMeshJson(), 1, report);
    skel::linkAttachments(*data, atlas, report);
    if (report.problems() > 0 || data->attachments.size() != 1 ||
        data->attachments[0].vertices.vertexCount != kColumns * kRows || data->ikConstraints.size() != 1 ||
        data->animations.size() != 1 || data->animations[0].deforms.size() != 1) {
        bench.SkipWithError("the benchmark skeleton did not load cleanly");
        return;
    }
    skelbench::SkeletonCrowd crowd(data, "crawl", kSkeletons);
    eng::DrawList list;
    for (auto _ : bench) {
        crowd.frame(list);
        benchmark::DoNotOptimize(list.commands().data());
    }
    bench.counters["vertices"] = static_cast<double>(list.verticesOf(list.commands().front()).size() * list.size());
    bench.counters["triangles"] = static_cast<double>(list.triangleCount());
}

BENCHMARK(BM_SkeletonMeshFrame)->Unit(benchmark::kMicrosecond);

}   // namespace
