#pragma once
// The subsystems a level runs on, in frame order, with a renderer that draws
// nothing, and every engine and game type registered: the world of the
// benchmarks that build a fight in code. And the headless engine of those that
// play the bundled content's scenes.

#include "app/GameTypes.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/haptics/HapticsRecorder.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/TweenSystem.h"

#include <memory>
#include <string>

namespace tethrix::bench {

inline void InstallLevelSubsystems(platform::World& world) {
    world.AddSubsystem<platform::Preferences>(platform::PreferencesStore());
    world.AddSubsystem<platform::HapticsRecorder>();
    world.AddSubsystem<platform::PhysicsWorld>(world);
    world.AddSubsystem<platform::NavigationSystem>(world);
    platform::AnimationSystem::Of(world);
    platform::TweenSystem::Of(world);
    world.AddSubsystem<platform::RenderSystem>(world);
    platform::ComponentRegistry& registry = platform::ComponentRegistry::Instance();
    platform::Engine::RegisterEngineTypes(registry);
    app::RegisterGameTypes(registry);
}

/// An engine over the content folder `contentDir` with a renderer that draws nothing; null
/// (with the reason logged) when it cannot start.
inline std::unique_ptr<platform::Engine> HeadlessEngine(const std::string& contentDir) {
    platform::EngineOptions options;
    options.contentDir = contentDir;
    options.registerGame = {app::RegisterGameTypes};
    std::string error;
    std::unique_ptr<platform::Engine> engine = platform::Engine::Create(options, error);
    if (!engine) platform::Log::Error(error);
    return engine;
}

}  // namespace tethrix::bench
