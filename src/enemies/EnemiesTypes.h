#pragma once

namespace tethrix::platform {
class ComponentRegistry;
}

namespace tethrix {

/// Registers the content types of src/enemies.
void RegisterEnemiesTypes(platform::ComponentRegistry& registry);

}  // namespace tethrix
