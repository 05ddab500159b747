// Frame building and drawing of a level-sized scene: 300 renderers over 6
// materials, 40 interface items and 4 particle systems.
//   BM_BuildFrame     CPU time to gather and batch one frame (goal: under 1 ms, at most 40 draw calls)
//   BM_RenderedFrame  one whole frame drawn at 540x960 into an offscreen GL context
//                     (Mesa's software renderer on a machine without a GPU)

#include "platform/render/RenderScenes.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"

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

void BM_RenderedFrame(benchmark::State& state) {
    WindowOptions options;
    options.offscreen = true;
    options.vsync = false;
    auto window = Window::Open(options);
    if (!window) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    World world(1);
    auto& render = world.AddSubsystem<RenderSystem>(world, *window);
    testing::MakeCrowdScene(world, 300, 6, 4);
    for (int i = 0; i < 30; ++i) world.Step(1.0f / 60);
    std::vector<std::uint8_t> pixels;
    for (auto _ : state) {
        AddInterface(render.Draw2D());
        world.Step(1.0f / 60);
    }
    // Read back once so the last frame really finished.
    int w = 0, h = 0;
    render.ReadPixels(w, h, pixels);
    Report(state, render);
}
BENCHMARK(BM_RenderedFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
