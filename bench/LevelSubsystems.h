#pragma once
// The subsystems a level runs on, in frame order, with a renderer that draws
// nothing, and every engine and game type registered: the world of the
// benchmarks that build a fight in code.

#include "app/GameTypes.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/haptics/HapticsRecorder.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/TweenSystem.h"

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

}  // namespace tethrix::bench
