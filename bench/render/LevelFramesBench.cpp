// Drawing real levels: the frames of a bot run of levels 1, 5 and 8 (every
// sixth frame of one attempt each, built as the game builds them) drawn into
// an offscreen GL context, with glFinish after each so the time is the whole
// drawing (Mesa's software renderer on a machine without a GPU; run it with
// LP_NUM_THREADS=1 so that the figure does not follow the machine's cores).
//   BM_LevelFrames/540   the phone size: goal at most 0.6 of the 23.1 ms first measured on one thread
//   BM_LevelFrames/1080  the same frames at 1080x1920
// Counters: frames, draw_calls_p99 (goal: at most 40) and draw_calls_max;
// per frame, triangles; per screen pixel, fragments rasterized and fragments
// that passed the depth test.

#include "app/GameTypes.h"
#include "autoplay/Autoplay.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/render/GlBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

using namespace tethrix;
using namespace tethrix::platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kEvery = 6;                 ///< frames between two recorded ones
constexpr double kGameSecondsLimit = 300;  ///< a stuck bot fails the benchmark
const char* const kLevels[] = {"scenes/level01.json", "scenes/level05.json", "scenes/level08.json"};

/// One bot attempt at `scene`, headless, keeping a copy of every kEvery-th frame as the renderer built it.
void Record(const std::string& scene, std::vector<RenderFrame>& frames) {
    const auto data = std::filesystem::temp_directory_path() / ("tethrix-bench-frames-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    EngineOptions options;
    options.contentDir = TETHRIX_CONTENT_DIR;
    options.dataDir = data;
    options.startScene = scene;
    options.seed = 1;
    options.registerGame = {app::RegisterGameTypes};
    std::string error;
    auto engine = Engine::Create(options, error);
    if (!engine || !engine->Boot()) throw std::runtime_error("the game did not start: " + error);
    engine->Renderer().SetBuildEveryFrame(true);
    InputSystem& input = InputSystem::Install(engine->GetWorld());
    autoplay::Autoplay bot(engine->GetWorld(), input, autoplay::AutoplayMode::Bot, 1);
    const double limit = engine->GetWorld().GetClock().time + kGameSecondsLimit;
    for (long frame = 0; bot.ClosedAttempts() < 1; ++frame) {
        bot.BeforeFrame();
        if (bot.ClosedAttempts() >= 1) break;
        if (!engine->Frame(kFrame)) throw std::runtime_error("the engine stopped");
        if (frame % kEvery == 0) frames.push_back(engine->Renderer().LastFrame());
        if (engine->GetWorld().GetClock().time > limit) throw std::runtime_error("the bot got stuck in " + scene);
    }
    std::filesystem::remove_all(data);
}

const std::vector<RenderFrame>& Recorded() {
    static const std::vector<RenderFrame> frames = [] {
        Log::SetConsole(false);
        std::vector<RenderFrame> all;
        for (const char* level : kLevels) Record(level, all);
        Log::SetConsole(true);
        return all;
    }();
    return frames;
}

void BM_LevelFrames(benchmark::State& state) {
    const std::vector<RenderFrame>& recorded = Recorded();
    WindowOptions options;
    options.offscreen = true;
    options.vsync = false;
    options.width = static_cast<int>(state.range(0));
    options.height = options.width * 16 / 9;
    auto window = Window::Open(options);
    if (!window) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    std::vector<RenderFrame> frames = recorded;
    for (RenderFrame& f : frames) {
        f.width = window->DrawableWidth();
        f.height = window->DrawableHeight();
    }
    GlBackend backend;
    for (const RenderFrame& f : frames) backend.Draw(f);  // uploads every mesh and texture once
    glFinish();
    // A stride through the recording, so that a short run sees all three levels.
    const std::size_t n = frames.size();
    std::size_t stride = 389;
    while (std::gcd(stride, n) != 1) ++stride;
    std::size_t next = 0;
    for (auto _ : state) {
        backend.Draw(frames[next]);
        glFinish();
        next = (next + stride) % n;
    }
    // Per screen pixel over the whole recording: fragments rasterized (overdraw
    // and the helper pixels of triangle edges) and fragments that passed the
    // depth test, the ones shaded and written; the second falls with front to
    // back drawing.
    double rasterized = 0, passed = 0, triangles = 0;
    if (epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query")) {
        GLuint queries[2];
        glGenQueries(2, queries);
        for (const RenderFrame& f : frames) {
            glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, queries[0]);
            glBeginQuery(GL_SAMPLES_PASSED, queries[1]);
            backend.Draw(f);
            glEndQuery(GL_SAMPLES_PASSED);
            glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
            GLuint64 count[2] = {0, 0};
            for (int q = 0; q < 2; ++q) glGetQueryObjectui64v(queries[q], GL_QUERY_RESULT, &count[q]);
            rasterized += static_cast<double>(count[0]);
            passed += static_cast<double>(count[1]);
            for (const DrawBatch& b : f.batches) {
                const std::uint32_t indices = b.key.mesh ? b.key.mesh->GetSubMesh(b.key.subMesh).indexCount : b.indexCount;
                triangles += indices / 3.0 * b.instanceCount;
            }
        }
        glDeleteQueries(2, queries);
    }
    std::vector<int> calls;
    for (const RenderFrame& f : frames) calls.push_back(f.DrawCalls());
    std::sort(calls.begin(), calls.end());
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["draw_calls_p99"] = calls[calls.size() * 99 / 100];
    state.counters["draw_calls_max"] = calls.back();
    const double pixels = static_cast<double>(frames.front().width) * frames.front().height * static_cast<double>(n);
    state.counters["rasterized_per_pixel"] = rasterized / pixels;
    state.counters["passed_per_pixel"] = passed / pixels;
    state.counters["triangles"] = triangles / static_cast<double>(n);
}
BENCHMARK(BM_LevelFrames)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
