// Cost of the active ragdoll per frame and of cutting a mesh into pieces.

#include "platform/math/MeshData.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ragdoll/HumanoidPuppet.h"
#include "platform/scene/World.h"
#include "platform/shatter/ConvexCells.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace tethrix::platform;

namespace {

/// Frames of a scene with `range(0)` standing humanoids side by side on a ground.
void HumanoidsStanding(benchmark::State& state) {
    World world(1);
    world.AddSubsystem<PhysicsWorld>(world);
    SceneObject* ground = world.CreateObject("Ground");
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {100, 1, 100};
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) BuildHumanoidPuppet(world, {static_cast<float>(i) * 1.5f, 0, 0});
    for (int i = 0; i < 30; ++i) world.Step(1.0f / 60.0f);  // settle
    for (auto _ : state) world.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(HumanoidsStanding)->Arg(1)->Arg(8);

/// Cutting a box into `range(0)` Voronoi cells.
void ShatterBox(benchmark::State& state) {
    MeshData box;
    for (int i = 0; i < 8; ++i) box.vertices.push_back({i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f});
    const ConvexSolid hull = ConvexHullOf(box);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::vector<Vector3> seeds;
    for (int i = 0; i < state.range(0); ++i) seeds.push_back({u(rng), u(rng), u(rng)});
    for (auto _ : state) benchmark::DoNotOptimize(VoronoiCells(hull, seeds));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ShatterBox)->Arg(6)->Arg(24);

}  // namespace
