// The bot playing the bundled levels headless, as `tethrix --headless
// --autoplay bot` runs them (fixed 1/60 s frames).
//  - BM_BotPlaysTheFirstLevel: one attempt at the first level from a fresh
//    install; counter game_s_per_wall_s (goal: at least 50).
//  - BM_BotPlaysTwentyAttempts: 20 attempts in one process, the whole build
//    list and on; counters game_s_per_wall_s (goal: at least 100), wins,
//    peak_mb (VmHWM, goal: at most 200) and growth_mb, the resident memory added from
//    the end of attempt 2 to the end of attempt 20 (goal: at most 5);
//    growth_after_every_scene_mb counts only from the attempt by which every
//    scene of the build list was loaded once (first loads fill the caches);
//    game_s_per_wall_s over the build list, scene loads included (goal: at least 50).
//  - BM_WorstFrameWithThrowersAndExplosives: three attempts each at level02 and
//    level07 (throwers, thrown crates and barrels breaking into pieces, gas tanks
//    pulled into groups); counter worst_frame_ms, the slowest single frame
//    (goal: at most 8).
//  Argument `workers` (twenty attempts): threads that help the main one solve
//  physics islands, 0 or -1 (as many as the machine gives; counter workers).

#include "app/GameTypes.h"
#include "autoplay/Autoplay.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

using namespace tethrix;
using namespace tethrix::platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
/// Far more game time than any attempt needs: a bot that gets stuck fails the benchmark.
constexpr double kGameSecondsPerAttempt = 300;

/// Megabytes of a "VmHWM:" or "VmRSS:" line of /proc/self/status.
double StatusMegabytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size())) / 1024.0;  // kB
    throw std::runtime_error("no " + key + " in /proc/self/status");
}

/// A headless game on the bundled content with a fresh data folder, and the bot at the controls.
struct BotRun {
    explicit BotRun(int attempts, std::string scene = {}, int physicsWorkers = -1) {
        Log::SetConsole(false);
        data = std::filesystem::temp_directory_path() / ("tethrix-bench-autoplay-" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
        EngineOptions options;
        options.contentDir = TETHRIX_CONTENT_DIR;
        options.dataDir = data;
        options.headless = true;
        options.startScene = std::move(scene);
        options.physicsWorkers = physicsWorkers;
        options.registerGame = {app::RegisterGameTypes};
        std::string error;
        engine = Engine::Create(options, error);
        if (!engine || !engine->Boot()) throw std::runtime_error("the game did not start: " + error);
        InputSystem& input = InputSystem::Install(engine->GetWorld());
        autoplay = std::make_unique<autoplay::Autoplay>(engine->GetWorld(), input, autoplay::AutoplayMode::Bot, attempts);
    }
    ~BotRun() {
        autoplay.reset();
        engine.reset();
        std::filesystem::remove_all(data);
        Log::SetConsole(true);
    }

    /// Plays until `closed` attempts are closed; throws when that takes too long.
    /// Returns the wall seconds of the slowest frame of play: the frame that loads a scene
    /// and the scene's first frame (where all its components start) are not play.
    double PlayUntilClosed(int closed) {
        World& world = engine->GetWorld();
        const double limit = world.GetClock().time + kGameSecondsPerAttempt * closed;
        double worst = 0;
        bool afterLoad = true;
        while (autoplay->ClosedAttempts() < closed) {
            autoplay->BeforeFrame();
            if (autoplay->ClosedAttempts() >= closed) break;
            // A frame that replaces the scene destroys its camera.
            const Handle<Camera> camera(Camera::MainIn(world));
            const auto start = std::chrono::steady_clock::now();
            if (!engine->Frame(kFrame)) throw std::runtime_error("the engine stopped");
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const bool loaded = !camera;
            if (!loaded && !afterLoad) worst = std::max(worst, seconds);
            afterLoad = loaded;
            if (world.GetClock().time > limit)
                throw std::runtime_error("the bot got stuck in " + world.ActiveSceneName() + " after " +
                                         std::to_string(autoplay->ClosedAttempts()) + " attempts");
        }
        return worst;
    }

    std::filesystem::path data;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<autoplay::Autoplay> autoplay;
};

void BM_BotPlaysTheFirstLevel(benchmark::State& state) {
    double gameSeconds = 0, wallSeconds = 0;
    bool allWon = true;
    for (auto _ : state) {
        state.PauseTiming();
        BotRun run(1);
        const double start = run.engine->GetWorld().GetClock().time;
        state.ResumeTiming();
        auto wallStart = std::chrono::steady_clock::now();
        run.PlayUntilClosed(1);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        gameSeconds += run.engine->GetWorld().GetClock().time - start;
        for (const auto& report : run.autoplay->Reports()) {
            std::fprintf(stderr, "%s\n", report.Line().c_str());
            allWon = allWon && report.verdict == autoplay::Verdict::Win;
        }
    }
    if (!allWon) state.SkipWithError("the bot did not win the first level");
    state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
}
BENCHMARK(BM_BotPlaysTheFirstLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BotPlaysTwentyAttempts(benchmark::State& state) {
    for (auto _ : state) {
        BotRun run(20, {}, static_cast<int>(state.range(0)));
        const double start = run.engine->GetWorld().GetClock().time;
        const auto wallStart = std::chrono::steady_clock::now();
        run.PlayUntilClosed(2);
        const double afterSecond = StatusMegabytes("VmRSS:");
        // By then every scene of the build list has been played once: what
        // grows after it is not the content's first load.
        const int everyScene = static_cast<int>(run.engine->GetWorld().SceneCount());
        run.PlayUntilClosed(everyScene);
        const double afterEveryScene = StatusMegabytes("VmRSS:");
        run.PlayUntilClosed(20);
        const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        state.counters["game_s_per_wall_s"] = (run.engine->GetWorld().GetClock().time - start) / wallSeconds;
        state.counters["growth_mb"] = StatusMegabytes("VmRSS:") - afterSecond;
        state.counters["growth_after_every_scene_mb"] = StatusMegabytes("VmRSS:") - afterEveryScene;
        state.counters["peak_mb"] = StatusMegabytes("VmHWM:");
        int wins = 0;
        for (const auto& report : run.autoplay->Reports()) wins += report.verdict == autoplay::Verdict::Win;
        state.counters["wins"] = wins;
        state.counters["workers"] = PhysicsWorld::Of(run.engine->GetWorld())->StepWorkers();
    }
}
BENCHMARK(BM_BotPlaysTwentyAttempts)->ArgName("workers")->Arg(0)->Arg(-1)->Unit(benchmark::kSecond)->Iterations(1);

void BM_WorstFrameWithThrowersAndExplosives(benchmark::State& state) {
    constexpr int kAttempts = 3;
    double worst = 0;
    int wins = 0;
    for (auto _ : state) {
        for (const char* scene : {"scenes/level02.json", "scenes/level07.json"}) {
            BotRun run(kAttempts, scene);
            worst = std::max(worst, run.PlayUntilClosed(kAttempts));
            for (const auto& report : run.autoplay->Reports()) wins += report.verdict == autoplay::Verdict::Win;
        }
    }
    state.counters["worst_frame_ms"] = worst * 1000;
    state.counters["wins"] = wins;
}
BENCHMARK(BM_WorstFrameWithThrowersAndExplosives)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
