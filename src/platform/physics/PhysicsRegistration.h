#pragma once
// Registers the physics components, records, enums and the layer matrix asset
// with the content registry.

namespace tethrix::platform {

class ComponentRegistry;

void RegisterPhysicsTypes(ComponentRegistry& registry);

}  // namespace tethrix::platform
