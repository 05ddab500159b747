// Frames of the kill that ends a boss level, on the first boss scene of the
// bundled content (headless, physics included): the squadron is flown in and
// ordered to dive, then two of its helicopters break apart in the same frame.
// Each iteration times that frame and the next (the wrecks' meshes are cut one
// frame after they are told to shatter) and counts the slower of the two.
// Goal: at most 2 ms per frame.

#include "../LevelSubsystems.h"
#include "app/GameTypes.h"
#include "flow/GameLoop.h"
#include "helicopter/BossHelicopter.h"
#include "helicopter/HelicopterKillBehaviour.h"
#include "platform/content/ContentSceneProvider.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

using namespace tethrix;
using namespace tethrix::platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// Loads the first boss scene, starts play and runs the kill up to the dive.
HelicopterKillBehaviour* UpToTheDive(Engine& engine) {
    World& world = engine.GetWorld();
    if (!world.LoadSceneNow(engine.Scenes().FirstBossIndex())) return nullptr;
    engine.Frame(kFrame);
    GameLoop::Instance().StartGame();
    auto* kill = world.FindFirst<HelicopterKillBehaviour>();
    if (!kill) return nullptr;
    kill->Kill();
    for (int frame = 0; frame < 60 * 15; ++frame) {
        engine.Frame(kFrame);
        const bool diving = std::all_of(kill->_helicopters.begin(), kill->_helicopters.end(),
                                        [](const Handle<BossHelicopter>& h) { return h && h->IsDiving(); });
        if (diving) return kill;
    }
    Log::Error(Format("the squadron: {} of {} waiting", kill->WaitingCount(), kill->_helicopters.size()));
    return nullptr;
}

void BM_KillSequenceFrame(benchmark::State& state) {
    std::unique_ptr<Engine> engine = bench::HeadlessEngine(GAME_CONTENT_DIR);
    if (!engine || !engine->Boot()) {
        state.SkipWithError("the bundled content did not start");
        return;
    }
    Log::SetConsole(false);
    // The start-up scene's loader loads the current level at the end of the first frame.
    engine->Frame(kFrame);
    engine->Frame(kFrame);
    double worst = 0;
    for (auto _ : state) {
        HelicopterKillBehaviour* kill = UpToTheDive(*engine);
        if (!kill || kill->_helicopters.size() < 3) {
            state.SkipWithError("the squadron did not dive");
            break;
        }
        double slower = 0;
        for (int frame = 0; frame < 2; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            if (frame == 0)
                for (int i = 0; i < 2; ++i) kill->_helicopters[static_cast<std::size_t>(i)]->EndToss();
            engine->Frame(kFrame);
            slower = std::max(slower, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        state.SetIterationTime(slower);
        worst = std::max(worst, slower);
    }
    Log::SetConsole(true);
    state.counters["worst_ms"] = worst * 1000;
}

BENCHMARK(BM_KillSequenceFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
