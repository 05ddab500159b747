#pragma once
// The engine put together: a world with every engine facility installed in
// the frame order's sequence, the content folder's build list as its scenes,
// and a window (or none, headless). The app and the end-to-end tests run the
// game through it; the game registers its own types through `registerGame`.

#include "platform/content/ComponentRegistry.h"
#include "platform/scene/World.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tethrix::platform {

class ContentSceneProvider;
class PreferencesStore;
class RenderSystem;
class Window;

struct EngineOptions {
    std::filesystem::path contentDir;  ///< the content folder to play
    std::filesystem::path dataDir;     ///< preferences live here; empty: keep them in memory only
    std::string startScene;            ///< a content-relative scene to play alone; empty: the build list
    bool headless = true;              ///< no window, a renderer that draws nothing
    bool offscreenWindow = false;      ///< a real GL renderer with no visible window (screenshots)
    int width = 540;                   ///< window (or headless frame) size in pixels
    int height = 960;
    std::uint32_t seed = 0;
    /// Threads that help the main one through a physics step's contact tests and islands; negative: from the cores.
    int physicsWorkers = -1;
    /// The game's Register*Types functions, run after the engine's own.
    std::vector<ComponentRegistry::RegisterFunction> registerGame;
};

class Engine {
public:
    /// Builds the engine; null with `error` set when the content or the window cannot be opened.
    static std::unique_ptr<Engine> Create(const EngineOptions& options, std::string& error);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    World& GetWorld() { return *world_; }
    ContentSceneProvider& Scenes() { return *scenes_; }
    RenderSystem& Renderer() { return *render_; }
    /// The window, or null headless.
    Window* GetWindow() { return window_.get(); }

    /// Loads the start-up scene (build index 0).
    bool Boot();
    /// One frame: window events to the input system, then World::Step(dt).
    /// Returns false once the window was closed.
    bool Frame(float dt);

    /// Registers the engine's own types with `registry` (also used by --validate).
    static void RegisterEngineTypes(ComponentRegistry& registry);

private:
    Engine() = default;

    std::unique_ptr<Window> window_;
    std::unique_ptr<ContentSceneProvider> scenes_;
    std::unique_ptr<World> world_;
    RenderSystem* render_ = nullptr;
};

}  // namespace tethrix::platform
