#include "app/GameRunner.h"

#include "app/GameTypes.h"
#include "autoplay/Autoplay.h"
#include "platform/content/ContentSceneProvider.h"
#include "platform/content/ContentValidator.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"


#include <algorithm>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <optional>
#include <thread>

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

    std::string error;
    auto engine = Engine::Create(eo, error);
    if (!engine) {
        Log::Error(error);
        return 1;
    }
    bool windowed = engine->GetWindow() && !engine->GetWindow()->Offscreen();
    if (!engine->Boot()) return SceneDidNotStart(*engine, windowed);

    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);

    World& world = engine->GetWorld();
    InputSystem& input = InputSystem::Install(world);
    std::vector<Tap> taps = o.taps;
    std::stable_sort(taps.begin(), taps.end(), [](const Tap& a, const Tap& b) { return a.time < b.time; });
    std::size_t nextTap = 0;
    std::optional<autoplay::Autoplay> autoplayer;
    if (o.autoplay != autoplay::AutoplayMode::Off) autoplayer.emplace(world, input, o.autoplay, o.attempts);

    long frames = 0;
    auto last = std::chrono::steady_clock::now();
    while (true) {
        if (o.frames && frames >= *o.frames) break;
        if (o.seconds && world.GetClock().time >= *o.seconds - 1e-9) break;
        if (gStopRequested) break;

        // The autoplay decides on the frame that just ended and queues its taps before the next one.
        if (autoplayer) {
            autoplayer->BeforeFrame();
            if (autoplayer->Done()) break;
        }

        // Scripted taps: press and release in the frame their time is reached.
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
        if (!engine->Frame(dt)) break;
        if (engine->Scenes().FailedScene() >= 0) return SceneDidNotStart(*engine, windowed);
        ++frames;

        if (windowed) {
            // Vsync paces the frames; without it, sleep off the rest of a frame at the target rate.
            int target = world.GetClock().targetFrameRate > 0 ? world.GetClock().targetFrameRate : 60;
            auto frameEnd = last + std::chrono::duration<double>(1.0 / target);
            std::this_thread::sleep_until(frameEnd);
        }
    }

    int code = 0;
    if (!o.screenshot.empty() && !engine->Renderer().SaveScreenshot(o.screenshot)) code = 1;
    return code;
}

}  // namespace tethrix::app
