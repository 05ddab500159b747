/*
 * Times the task scheduler alone: 10,000 endless coroutines sit on one component, and Resume is
 * called directly instead of stepping the whole world.
 */
#include "platform/scene/World.h"

#include <benchmark/benchmark.h>

using namespace tethrix::platform;

namespace {

struct Waiter : Component {
    // Never finishes, so each iteration finds the same tasks to resume.
    FrameTask Loop() {
        while (true) co_await NextFrame{};
    }
};

// Resuming 10,000 waiting frame tasks in one frame.
void BM_Resume10000Tasks(benchmark::State& state) {
    World world;
    auto* w = world.CreateObject("waiters")->AddComponent<Waiter>();
    for (int i = 0; i < 10000; ++i) w->StartTask(w->Loop());
    std::uint64_t frame = 1;
    for (auto _ : state) {
        ++frame;
        world.Tasks().Resume(frame, static_cast<double>(frame));
    }
}
BENCHMARK(BM_Resume10000Tasks)->Unit(benchmark::kMicrosecond);

}  // namespace
