#pragma once
// Makes the render components and the material asset loadable from content.

namespace tethrix::platform {

class ComponentRegistry;

/// Registers Material (asset), Camera, Light, MeshRenderer, SpriteRenderer,
/// TrailRenderer, ParticleSystem, SceneRenderSettings and their enums.
void RegisterRenderTypes(ComponentRegistry& registry);

}  // namespace tethrix::platform
