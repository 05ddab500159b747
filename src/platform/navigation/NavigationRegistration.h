#pragma once

namespace tethrix::platform {

class ComponentRegistry;

/// Registers NavMeshSurface, OffMeshLink and NavMeshAgent for content files.
void RegisterNavigationTypes(ComponentRegistry& registry);

}  // namespace tethrix::platform
