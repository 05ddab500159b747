#pragma once

namespace tethrix::platform {
class ComponentRegistry;
}

namespace tethrix {

/// Registers the content types of src/fx.
void RegisterFxTypes(platform::ComponentRegistry& registry);

}  // namespace tethrix
