#pragma once
// Registers the Shatterable component with the content registry.

namespace tethrix::platform {

class ComponentRegistry;

void RegisterShatterTypes(ComponentRegistry& registry);

}  // namespace tethrix::platform
