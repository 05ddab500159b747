#include "app/GameRunner.h"

#include "app/GameTypes.h"
#include "autoplay/Autoplay.h"
#include "platform/content/ContentSceneProvider.h"
#include "platform/content/ContentValidator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameLoop.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace tethrix::app {

using namespace platform;

const char* BundledContentDir() { return TETHRIX_BUNDLED_CONTENT; }

namespace {

int Validate(const std::filesystem::path& content) {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    Engine::RegisterEngineTypes(registry);
    RegisterGameTypes(registry);
    return ContentValidator(content, registry).RunAndReport();
}

/// A scene that cannot start leaves nothing to play: said on stderr and, with a
/// window, in a message box. The caller then returns its exit code, so the engine
/// is torn down as usual and the preferences are saved as they stand.
int SceneDidNotStart(Engine& engine, bool windowed) {
    const World& world = engine.GetWorld();
    const auto& errors = engine.Scenes().LastErrors();
    std::string text = Format("cannot play: scene {} '{}' did not start", world.ActiveSceneIndex(), world.ActiveSceneName());
    if (!errors.empty()) text += ":\n" + errors.front().ToString();
    if (errors.size() > 1) text += Format("\n(and {} more error(s), in the log)", errors.size() - 1);
    std::fprintf(stderr, "tethrix: %s\n", text.c_str());
    if (windowed) Window::ShowError("Tethrix", text);
    return 1;
}

// A headless run uses a fixed frame time so that it is reproducible.
constexpr float kFixedFrame = 1.0f / 60.0f;

// Ctrl-C or a polite kill ends the run at the next frame, so that the
// preferences are still written on the way out.
volatile std::sig_atomic_t gStopRequested = 0;
void RequestStop(int) { gStopRequested = 1; }

/// Everything the frames use. It lives on the heap and is owned by the frame
/// loop's callbacks: in the browser the frames run after RunGame returned.
struct Run {
    Options options;
    std::unique_ptr<Engine> engine;
    std::vector<Tap> taps;
    std::size_t nextTap = 0;
    std::optional<autoplay::Autoplay> autoplayer;
    bool windowed = false;
    long frames = 0;
    int exitCode = 0;  ///< set when play cannot go on (a scene that did not start)
    std::chrono::steady_clock::time_point last;  ///< when the last windowed frame began

    bool Frame();
    int Finish();
};

bool Run::Frame() {
    const Options& o = options;
    World& world = engine->GetWorld();
    if (o.frames && frames >= *o.frames) return false;
    if (o.seconds && world.GetClock().time >= *o.seconds - 1e-9) return false;
    if (gStopRequested) return false;

    // The autoplay decides on the frame that just ended and queues its taps before the next one.
    if (autoplayer) {
        autoplayer->BeforeFrame();
        if (autoplayer->Done()) return false;
    }

    // Scripted taps: press and release in the frame their time is reached.
    InputSystem& input = InputSystem::Install(world);
    while (nextTap < taps.size() && taps[nextTap].time <= world.GetClock().time + 1e-9) {
        input.InjectPointerDown(taps[nextTap].x, taps[nextTap].y);
        input.InjectPointerUp(taps[nextTap].x, taps[nextTap].y);
        ++nextTap;
    }

    float dt = kFixedFrame;
    if (windowed) {
        auto now = std::chrono::steady_clock::now();
        dt = std::clamp(std::chrono::duration<float>(now - last).count(), 1.0f / 240.0f, 0.1f);
        last = now;
    }
    if (!engine->Frame(dt)) return false;
    if (engine->Scenes().FailedScene() >= 0) {
        exitCode = SceneDidNotStart(*engine, windowed);
        return false;
    }
    ++frames;
    return true;
}

int Run::Finish() {
    int code = exitCode;
    if (code == 0 && !options.screenshot.empty() && !engine->Renderer().SaveScreenshot(options.screenshot)) code = 1;
    // The engine goes now, not at exit: in the browser nothing else would end it, and its
    // preferences are written on the way out.
    autoplayer.reset();
    engine.reset();
    return code;
}

}  // namespace

int RunGame(const Options& o) {
    Log::SetVerbose(o.verbose);
    std::filesystem::path content = o.contentDir.empty() ? std::filesystem::path(BundledContentDir()) : std::filesystem::path(o.contentDir);
    if (o.validate) return Validate(content);

    EngineOptions eo;
    eo.contentDir = content;
    eo.startScene = o.scene;
    eo.dataDir = o.dataDir.empty() ? PreferencesStore::DefaultDataFolder() : std::filesystem::path(o.dataDir);
    eo.headless = o.headless;
    eo.offscreenWindow = !o.screenshot.empty() && o.headless;
    if (eo.offscreenWindow) eo.headless = false;  // a screenshot needs real drawing, just no visible window
    eo.width = o.windowWidth;
    eo.height = o.windowHeight;
    eo.seed = o.seed;
    eo.registerGame = {RegisterGameTypes};

    auto run = std::make_shared<Run>();
    run->options = o;
    std::string error;
    run->engine = Engine::Create(eo, error);
    if (!run->engine) {
        Log::Error(error);
        return 1;
    }
    run->windowed = run->engine->GetWindow() && !run->engine->GetWindow()->Offscreen();
    if (!run->engine->Boot()) return SceneDidNotStart(*run->engine, run->windowed);

    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);

    World& world = run->engine->GetWorld();
    run->taps = o.taps;
    std::stable_sort(run->taps.begin(), run->taps.end(), [](const Tap& a, const Tap& b) { return a.time < b.time; });
    if (o.autoplay != autoplay::AutoplayMode::Off)
        run->autoplayer.emplace(world, InputSystem::Install(world), o.autoplay, o.attempts);

    run->last = std::chrono::steady_clock::now();
    FrameLoop loop;
    loop.frame = [run] { return run->Frame(); };
    loop.finish = [run] { return run->Finish(); };
    if (run->windowed)
        loop.displayRate = [run] { return run->engine->GetWorld().GetClock().targetFrameRate; };
    return RunFrameLoop(std::move(loop));
}

}  // namespace tethrix::app
