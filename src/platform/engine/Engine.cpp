/*
 * Assembles a playable engine and drives it frame by frame. Create registers types, picks the
 * scene list, opens the window if one is wanted, then builds the world and adds its subsystems;
 * each stage uses what the earlier ones made. After that the caller runs Boot once to load a scene
 * and Frame repeatedly, which passes window events to the input system and steps the world.
 */
#include "platform/engine/Engine.h"

#include "platform/ads/AdMediationSettings.h"
#include "platform/ads/AdsTypes.h"
#include "platform/ads/StandInAdMediation.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/content/ContentSceneProvider.h"
#include "platform/haptics/HapticsDevice.h"
#ifdef __EMSCRIPTEN__
#include "platform/haptics/WebHaptics.h"
#endif
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavigationRegistration.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Preferences.h"
#ifdef __EMSCRIPTEN__
#include "platform/prefs/BrowserStorage.h"
#endif
#include "platform/ragdoll/RagdollTypes.h"
#include "platform/render/RenderRegistration.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"
#include "platform/shatter/ShatterTypes.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiRegistration.h"
#include "platform/ui/UiSystem.h"

namespace tethrix::platform {
namespace {
// Relative to the content folder: the existence test joins it to that folder, while the library
// takes it as it is.
constexpr const char* kAdSettings = "config/ads.json";
}

void Engine::RegisterEngineTypes(ComponentRegistry& registry) {
    registry.RegisterAll({RegisterContentTypes, RegisterPhysicsTypes, RegisterNavigationTypes, RegisterAnimationTypes,
                          RegisterRagdollTypes, RegisterShatterTypes, RegisterRenderTypes, RegisterUiTypes,
                          RegisterAdsTypes});
}

std::unique_ptr<Engine> Engine::Create(const EngineOptions& options, std::string& error) {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    // Registration precedes all content reading, since files are compiled against the types in
    // this registry. The engine's own types go in before the game's.
    RegisterEngineTypes(registry);
    for (auto fn : options.registerGame) fn(registry);

    // The constructor is private, so make_unique could not call it.
    std::unique_ptr<Engine> engine(new Engine());
    engine->scenes_ = std::make_unique<ContentSceneProvider>(options.contentDir, registry);
    // With a start scene build.json is not read at all, so a folder without one can still play.
    // Mistakes in that scene show up when it is built, not here.
    if (!options.startScene.empty()) {
        engine->scenes_->OpenScene(options.startScene);
    } else if (!engine->scenes_->Open()) {
        error = "the content folder '" + options.contentDir.string() + "' has no usable build list";
        return nullptr;
    }

    if (!options.headless) {
        WindowOptions wo;
        wo.width = options.width;
        wo.height = options.height;
        wo.offscreen = options.offscreenWindow;
        // Opened before the world exists because RenderSystem takes a reference to it further
        // down. An offscreen window takes this path too; only headless leaves window_ null.
        engine->window_ = Window::Open(wo);
        if (!engine->window_) {
            error = "the game window could not be opened";
            return nullptr;
        }
    }

    engine->world_ = std::make_unique<World>(options.seed);
    World& world = *engine->world_;
    // The world gets a plain pointer while the engine keeps ownership, so scenes_ has to outlive
    // world_.
    world.SetSceneProvider(engine->scenes_.get());

    // Subsystems in frame-order sequence: their hooks run in the order added.
    world.AddSubsystem<Preferences>(options.dataDir.empty() ? PreferencesStore() : PreferencesStore(options.dataDir));
#ifdef __EMSCRIPTEN__
    FlushPreferencesWhenPageHides();
#endif
    // The ad settings are optional: content folders for tests and demos have none.
    AdMediationSettings adSettings;
    if (std::filesystem::exists(options.contentDir / kAdSettings)) {
        std::vector<ContentError> adErrors;
        auto loaded = engine->scenes_->Library().LoadAsset<AdMediationSettings>(kAdSettings, adErrors);
        for (const ContentError& e : adErrors) Log::Warning(e.ToString());
        // Broken settings do not stop the start: the errors are logged as warnings and the default
        // settings stay in use.
        if (loaded) adSettings = *loaded;
    }
    world.AddSubsystem<StandInAdMediation>(adSettings);
#ifdef __EMSCRIPTEN__
    world.AddSubsystem<WebHaptics>();
#else
    world.AddSubsystem<DesktopHaptics>();
#endif
    world.AddSubsystem<PhysicsWorld>(world).SetStepWorkers(options.physicsWorkers);
    world.AddSubsystem<NavigationSystem>(world);
    InputSystem& input = InputSystem::Install(world);
    AnimationSystem::Of(world);
    TweenSystem::Of(world);
    if (engine->window_) {
        engine->render_ = &world.AddSubsystem<RenderSystem>(world, *engine->window_);
        // The drawable size can differ from the requested one, for example on a high-density
        // display, so the window is asked. Without a window the size in the options is all there
        // is.
        input.SetScreenSize(engine->window_->DrawableWidth(), engine->window_->DrawableHeight());
    } else {
        engine->render_ = &world.AddSubsystem<RenderSystem>(world, options.width, options.height);
        input.SetScreenSize(options.width, options.height);
    }
    UiSystem::Install(world);
    Texture::SetContentFolder(options.contentDir.string());
    return engine;
}

Engine::~Engine() {
    // The world goes first: its objects still reach the window's GL context and the scenes.
    world_.reset();
    // Reset by hand because window_ is declared first and would otherwise be destroyed last, after
    // scenes_.
    window_.reset();
}

// Index 0 is right for both set-ups, as OpenScene puts its single scene there.
bool Engine::Boot() { return world_->LoadSceneNow(0); }

// Events go in before the step so that the same frame can react to them. On quit the events
// already polled are delivered, but the world is not stepped. Headless there is nothing to poll
// and the result is true each time, so the caller must decide when to stop.
bool Engine::Frame(float dt) {
    if (window_) {
        WindowEvents events = window_->PollEvents();
        InputSystem& input = InputSystem::Install(*world_);
        for (const WindowEvent& e : events.events) {
            switch (e.kind) {
                case WindowEvent::Kind::PointerDown: input.InjectPointerDown(e.x, e.y, e.pointerId); break;
                case WindowEvent::Kind::PointerUp: input.InjectPointerUp(e.x, e.y, e.pointerId); break;
                case WindowEvent::Kind::PointerMove: input.InjectPointerMove(e.x, e.y, e.pointerId); break;
                case WindowEvent::Kind::Key: input.InjectKey(e.key); break;
                case WindowEvent::Kind::Resize: input.SetScreenSize(e.width, e.height); break;
            }
        }
        if (events.quit) return false;
    }
    world_->Step(dt);
    return true;
}

}  // namespace tethrix::platform
