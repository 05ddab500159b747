// Advancing 1,000 running tweens by one frame (the budget is 0.2 ms). The
// allocs_per_frame counter counts heap allocations inside the timed frames:
// advancing tweens must not allocate.

#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenSystem.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <vector>

namespace {
long gAllocations = 0;
}  // namespace

// The replacements pair malloc with free; g++ cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace tethrix::platform;

namespace {

constexpr int kTweens = 1000;
constexpr float kFrame = 1.0f / 60.0f;

/// Runs the timed frames and reports their heap allocations per frame.
void AdvanceFrames(benchmark::State& state, TweenSystem& tweens) {
    long before = gAllocations;
    for (auto _ : state) tweens.Advance(kFrame, kFrame);
    state.counters["allocs_per_frame"] = double(gAllocations - before) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * kTweens);
}

// Transform moves, each on its own object, looping for ever so none ends.
void BM_Advance1000TransformMoves(benchmark::State& state) {
    World world;
    TweenSystem& tweens = TweenSystem::Of(world);
    for (int i = 0; i < kTweens; ++i) {
        SceneObject* o = world.CreateObject("mover");
        tween::Move(o->GetTransform(), {float(i), 1, 2}, 1.0f + i % 7 * 0.1f).SetLoops(-1, LoopType::Yoyo);
    }
    AdvanceFrames(state, tweens);
}
BENCHMARK(BM_Advance1000TransformMoves)->Unit(benchmark::kMicrosecond);

// Float tweens of plain values, the cheapest setter.
void BM_Advance1000FloatTweens(benchmark::State& state) {
    World world;
    TweenSystem& tweens = TweenSystem::Of(world);
    SceneObject* holder = world.CreateObject("holder");
    std::vector<float> values(kTweens, 0.0f);
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[i];
        tweens.To<float>(holder->GetAnchor(), [v] { return *v; }, [v](const float& x) { *v = x; }, 1.0f, 2.0f)
            .SetEase(Ease::OutBack)
            .SetLoops(-1, LoopType::Restart);
    }
    AdvanceFrames(state, tweens);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_Advance1000FloatTweens)->Unit(benchmark::kMicrosecond);

// 500 orienting path tweens and 500 two-tween pulse sequences.
void BM_Advance500PathsAnd500Sequences(benchmark::State& state) {
    World world;
    TweenSystem& tweens = TweenSystem::Of(world);
    for (int i = 0; i < kTweens / 2; ++i) {
        SceneObject* o = world.CreateObject("flyer");
        std::vector<Vector3> arc{{2, 0.8f, 0}, {0, 0.8f, 0}, {1, 0.8f, 0}, {4, 0, 0}, {3, 0.8f, 0}, {4, 0, 0}};
        tween::Path(o->GetTransform(), arc, 1.5f, true).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
        SceneObject* p = world.CreateObject("pulse");
        tween::NewSequence(world)
            .Append(tween::Rotate(p->GetTransform(), Vector3{0, 0, -180}, 1.0f))
            .Join(tween::Scale(p->GetTransform(), 1.5f, 0.5f).SetLoops(2, LoopType::Yoyo))
            .SetLoops(-1, LoopType::Restart);
    }
    AdvanceFrames(state, tweens);
}
BENCHMARK(BM_Advance500PathsAnd500Sequences)->Unit(benchmark::kMicrosecond);

}  // namespace
