#pragma once

namespace tethrix::platform {
class ComponentRegistry;
}

namespace tethrix {

/// Registers the content types of src/core (the GameConfig asset).
void RegisterCoreTypes(platform::ComponentRegistry& registry);

}  // namespace tethrix
