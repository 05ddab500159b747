// Frame building of a level-sized scene: 300 renderers over 6 materials, 40
// interface items and 4 particle systems.
//   BM_BuildFrame     CPU time to gather and batch one frame (goal: under 1 ms, at most 40 draw calls)
// Drawing is measured on real levels (LevelFramesBench.cpp).

#include "platform/render/RenderScenes.h"
#include "platform/render/RenderSystem.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tethrix;
using namespace tethrix::platform;

void AddInterface(DrawList2D& list) {
    for (int i = 0; i < 40; ++i) {
        const Rect2D rect{20, 20.0f + 22 * i, 240, 20};
        if (i % 2) {
            Text2D label;
            label.text = "Level 12";
            label.size = 18;
            label.rect = rect;
            list.AddText(label);
        } else {
            list.AddRect(rect, {0, 0, 0, 0.4f});
        }
    }
}

void Report(benchmark::State& state, const RenderSystem& render) {
    state.counters["drawCalls"] = render.Stats().drawCalls;
    state.counters["instances"] = render.Stats().instances;
}

void BM_BuildFrame(benchmark::State& state) {
    World world(1);
    auto& render = world.AddSubsystem<RenderSystem>(world, 540, 960);
    testing::MakeCrowdScene(world, 300, 6, 4);
    for (int i = 0; i < 30; ++i) world.Step(1.0f / 60);  // particles in flight
    for (auto _ : state) {
        render.Draw2D().Clear();
        AddInterface(render.Draw2D());
        benchmark::DoNotOptimize(render.BuildFrame());
    }
    Report(state, render);
}
BENCHMARK(BM_BuildFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
