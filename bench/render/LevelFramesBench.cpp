// Drawing real levels: the frames of a bot run of levels 1, 5 and 8 (every
// sixth frame of one attempt each, built as the game builds them) drawn into
// an offscreen GL context, with glFinish after each so the time is the whole
// drawing (Mesa's software renderer on a machine without a GPU; run it with
// LP_NUM_THREADS=1 so that the figure does not follow the machine's cores).
//   BM_LevelFrames/540   the phone size: goal at most 0.6 of the 23.1 ms first measured on one thread
//   BM_LevelFrames/1080  the same frames at 1080x1920
//   BM_LevelFrames/540/iterations:200  always the same 200 frames, for counting
//       instructions, which do not swing with the machine as times do:
//       LP_NUM_THREADS=1 valgrind --tool=callgrind --instr-atstart=no
//       bench_render_levels --benchmark_filter=iterations
//       (only the drawing of those frames is instrumented)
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
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <algorithm>
#include <filesystem>
#include <map>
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

std::vector<RenderFrame>& Recorded() {
    static std::vector<RenderFrame> frames = [] {
        Log::SetConsole(false);
        std::vector<RenderFrame> all;
        for (const char* level : kLevels) Record(level, all);
        Log::SetConsole(true);
        return all;
    }();
    return frames;
}

/// The recording drawn at one size: a GL context with every mesh and texture
/// uploaded, and the counters, all made once for the runs google benchmark
/// makes of that size (a new size replaces it).
struct Drawing {
    int width = 0;
    std::unique_ptr<Window> window;
    std::unique_ptr<GlBackend> backend;
    std::map<std::string, double> counters;
};

/// Draws every frame once at `width` x 16/9: that uploads what the frames
/// use, and measures them. Null when no GL context can be had.
std::unique_ptr<Drawing> Prepare(int width) {
    auto d = std::make_unique<Drawing>();
    d->width = width;
    WindowOptions options;
    options.offscreen = true;
    options.vsync = false;
    options.width = width;
    options.height = width * 16 / 9;
    d->window = Window::Open(options);
    if (!d->window) return nullptr;
    std::vector<RenderFrame>& frames = Recorded();
    for (RenderFrame& f : frames) {
        f.width = d->window->DrawableWidth();
        f.height = d->window->DrawableHeight();
    }
    d->backend = std::make_unique<GlBackend>();
    // Per screen pixel over the whole recording: fragments rasterized (overdraw
    // and the helper pixels of triangle edges) and fragments that passed the
    // depth test, the ones shaded and written; the second falls with front to
    // back drawing.
    const bool queries = epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query");
    GLuint query[2] = {0, 0};
    if (queries) glGenQueries(2, query);
    double rasterized = 0, passed = 0, triangles = 0;
    for (const RenderFrame& f : frames) {
        if (queries) {
            glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, query[0]);
            glBeginQuery(GL_SAMPLES_PASSED, query[1]);
        }
        d->backend->Draw(f);
        if (!queries) continue;
        glEndQuery(GL_SAMPLES_PASSED);
        glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
        GLuint64 count[2] = {0, 0};
        for (int q = 0; q < 2; ++q) glGetQueryObjectui64v(query[q], GL_QUERY_RESULT, &count[q]);
        rasterized += static_cast<double>(count[0]);
        passed += static_cast<double>(count[1]);
        for (const DrawBatch& b : f.batches) {
            const std::uint32_t indices = b.key.mesh ? b.key.mesh->GetSubMesh(b.key.subMesh).indexCount : b.indexCount;
            triangles += indices / 3.0 * b.instanceCount;
        }
    }
    glFinish();
    if (queries) glDeleteQueries(2, query);
    std::vector<int> calls;
    for (const RenderFrame& f : frames) calls.push_back(f.DrawCalls());
    std::sort(calls.begin(), calls.end());
    const auto n = static_cast<double>(frames.size());
    d->counters["frames"] = n;
    d->counters["draw_calls_p99"] = calls[calls.size() * 99 / 100];
    d->counters["draw_calls_max"] = calls.back();
    if (queries) {
        const double pixels = static_cast<double>(frames.front().width) * frames.front().height * n;
        d->counters["rasterized_per_pixel"] = rasterized / pixels;
        d->counters["passed_per_pixel"] = passed / pixels;
        d->counters["triangles"] = triangles / n;
    }
    return d;
}

void BM_LevelFrames(benchmark::State& state) {
    static std::unique_ptr<Drawing> drawing;
    const auto width = static_cast<int>(state.range(0));
    if (!drawing || drawing->width != width) {
        drawing.reset();  // one GL context at a time
        drawing = Prepare(width);
    }
    if (!drawing) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    const std::vector<RenderFrame>& frames = Recorded();
    // A stride through the recording, so that a short run sees all three levels.
    const std::size_t n = frames.size();
    std::size_t stride = 389;
    while (std::gcd(stride, n) != 1) ++stride;
    std::size_t next = 0;
    CALLGRIND_START_INSTRUMENTATION;
    for (auto _ : state) {
        drawing->backend->Draw(frames[next]);
        glFinish();
        next = (next + stride) % n;
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    for (const auto& [name, value] : drawing->counters) state.counters[name] = value;
}
BENCHMARK(BM_LevelFrames)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LevelFrames)->Arg(540)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
