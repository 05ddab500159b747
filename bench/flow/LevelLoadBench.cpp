// Loading a level scene of the bundled content the way the game does it on
// every attempt: the scene's files are read and built, its bodies go into
// physics and its navigation mesh is built. Goal: at most 50 ms (median).

#include "../LevelSubsystems.h"
#include "app/GameTypes.h"
#include "platform/content/ContentSceneProvider.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace tethrix;
using namespace tethrix::platform;

namespace {

// Each iteration loads the next level scene of the build list (every scene
// after the start-up scene, in turn, or with `bossesOnly` the boss scenes) over
// the one before it, as a restart or the next level does. The counters give the
// median and the slowest load.
void LoadScenes(benchmark::State& state, bool bossesOnly) {
    std::unique_ptr<Engine> engine = bench::HeadlessEngine(GAME_CONTENT_DIR);
    if (!engine || !engine->Boot()) {
        state.SkipWithError("the bundled content did not start");
        return;
    }
    Log::SetConsole(false);  // a scene load's log lines are not part of what is measured
    World& world = engine->GetWorld();
    const int first = bossesOnly ? engine->Scenes().FirstBossIndex() : 1;
    const int levels = world.SceneCount() - first;
    std::vector<double> seconds;
    for (auto _ : state) {
        const int index = first + static_cast<int>(seconds.size() % static_cast<std::size_t>(levels));
        const auto start = std::chrono::steady_clock::now();
        if (!world.LoadSceneNow(index)) {
            state.SkipWithError("a level scene did not load");
            break;
        }
        // The first frame wakes the scene's components (Start, the first physics step).
        engine->Frame(1.0f / 60.0f);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(took);
        seconds.push_back(took);
    }
    Log::SetConsole(true);
    if (seconds.empty()) return;
    std::sort(seconds.begin(), seconds.end());
    state.counters["median_ms"] = seconds[seconds.size() / 2] * 1000;
    state.counters["max_ms"] = seconds.back() * 1000;
    state.SetLabel(std::to_string(levels) + (bossesOnly ? " boss scenes" : " level scenes"));
}

void BM_LoadLevelScene(benchmark::State& state) { LoadScenes(state, false); }
void BM_LoadBossScene(benchmark::State& state) { LoadScenes(state, true); }

BENCHMARK(BM_LoadLevelScene)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadBossScene)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
