// Building the navigation mesh of a level-sized scene: a 60 x 60 floor with
// 40 boxes on it (crates and walls as obstacles, a few walkable platforms).
// Goal: at most 20 ms per build, since it runs while a level loads.

#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavTestGeometry.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace tethrix::platform;

NavMeshInput Level() {
    NavMeshInput input;
    tethrix::testing::AddFloor(input, -30, -30, 30, 30, 0);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> place(-27, 27), size(0.5f, 2.5f), tall(0.5f, 3.0f);
    for (int i = 0; i < 40; ++i) {
        const Vector3 half{size(rng), tall(rng) * 0.5f, size(rng)};
        // Every fourth box is low enough to stand on.
        const bool walkable = i % 4 == 0;
        tethrix::testing::AddBox(input, {place(rng), half.y, place(rng)}, walkable ? Vector3{half.x, 0.2f, half.z} : half,
                                 !walkable);
    }
    input.links.push_back({{-10, 0, -10}, {10, 0, 10}, 0.8f, true, 1});
    return input;
}

void BM_BuildLevelNavMesh(benchmark::State& state) {
    const NavMeshInput input = Level();
    NavMeshBuildSettings settings;
    settings.partition = static_cast<NavMeshPartition>(state.range(0));
    for (auto _ : state) {
        NavMeshBuildResult built = BuildNavMesh(input, settings);
        if (!built.mesh) state.SkipWithError(built.error.c_str());
        benchmark::DoNotOptimize(built.mesh);
    }
    state.SetLabel(settings.partition == NavMeshPartition::Watershed ? "watershed" : "monotone");
}
BENCHMARK(BM_BuildLevelNavMesh)
    ->Arg(static_cast<int>(NavMeshPartition::Watershed))
    ->Arg(static_cast<int>(NavMeshPartition::Monotone))
    ->Unit(benchmark::kMillisecond);

}  // namespace
