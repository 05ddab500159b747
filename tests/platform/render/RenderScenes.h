#pragma once
// Small scenes shared by the render tests and benchmarks.

#include "platform/render/Material.h"
#include "platform/scene/World.h"

#include <memory>
#include <vector>

namespace tethrix::testing {

/// A camera at (0, 3, -8) looking at (0, 0.5, 0), 60° field of view.
platform::SceneObject* MakeCamera(platform::World& world);

/// A level-sized scene: `renderers` mesh renderers over `materials` shared
/// materials (lit, some transparent) and three primitive meshes, a light, a
/// camera and `particleSystems` looping particle systems.
struct CrowdScene {
    std::vector<std::shared_ptr<const platform::Material>> materials;
};
CrowdScene MakeCrowdScene(platform::World& world, int renderers, int materials, int particleSystems);

}  // namespace tethrix::testing
