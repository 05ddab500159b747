#pragma once

namespace tethrix::platform {
class ComponentRegistry;
}

namespace tethrix {

/// Registers the content types of src/services.
void RegisterServicesTypes(platform::ComponentRegistry& registry);

}  // namespace tethrix
