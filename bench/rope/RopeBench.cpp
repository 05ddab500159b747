// One game frame (headless, physics included) of a level in mid-fight: 40
// ropes have landed, 10 rope views are drawing their straight lines while the
// hooked things are being pulled, and the other pairs' views are hidden.
// Goal: at most 0.5 ms per frame.

#include "platform/physics/PhysicsWorld.h"
#include "rope/RopeLevel.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

using namespace tethrix;
using namespace tethrix::platform;
using tethrix::testing::RopeLevel;
using tethrix::testing::TestPullable;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kTau = 6.2831853f;

void StepUntilLanded(World& world, Rope* rope) {
    for (int i = 0; i < 600 && !rope->IsConnected(); ++i) world.Step(kFrame);
    if (!rope->IsConnected()) throw std::runtime_error("a rope did not land");
}

/// Builds the level; `pairs` of ropes, the first `drawing` of them holding a pull that never ends.
struct BusyLevel {
    BusyLevel(int pairs, int drawing) {
        world.AddSubsystem<PhysicsWorld>(world);
        level.emplace(world);
        level->controller->ClearMainRope();
        world.Step(kFrame);
        for (int i = 0; i < pairs; ++i) {
            // Around the player, so that no flight crosses another pair's targets.
            const float angle = kTau * static_cast<float>(i) / static_cast<float>(pairs);
            const Vector3 headTarget{10 * std::sin(angle), 1.4f, 10 * std::cos(angle)};
            const Vector3 trailTarget{10 * std::sin(angle + 0.1f), 2.6f, 10 * std::cos(angle + 0.1f)};
            if (i < drawing) {
                TestPullable* thing = level->MakePullable("Thing" + std::to_string(i), headTarget);
                thing->speed = 0;  // keeps pulling: its view keeps drawing
            } else {
                level->MakeWall("Post" + std::to_string(i), headTarget, {0.8f, 0.8f, 0.8f});
            }
            level->MakeWall("Beam" + std::to_string(i), trailTarget, {0.8f, 0.8f, 0.8f});
            StepUntilLanded(world, level->Fire(headTarget));
            StepUntilLanded(world, level->Fire(trailTarget));
        }
        for (int i = 0; i < 30; ++i) world.Step(kFrame);
    }
    World world{1234};
    std::optional<RopeLevel> level;
};

void BM_FrameWithLandedRopes(benchmark::State& state) {
    const int pairs = static_cast<int>(state.range(0));
    const int drawing = static_cast<int>(state.range(1));
    BusyLevel busy(pairs, drawing);
    int views = 0;
    for (const auto& view : busy.level->controller->AllRopeViews()) views += view && view->Enabled();
    if (views != drawing) state.SkipWithError(("the level draws " + std::to_string(views) + " views").c_str());
    for (auto _ : state) busy.world.Step(kFrame);
    state.counters["ropes"] = 2.0 * pairs;
    state.counters["views_drawing"] = views;
}

}  // namespace

BENCHMARK(BM_FrameWithLandedRopes)->Args({0, 0})->Args({20, 10})->Unit(benchmark::kMicrosecond);
