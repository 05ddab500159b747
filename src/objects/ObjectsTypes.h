#pragma once

namespace tethrix::platform {
class ComponentRegistry;
}

namespace tethrix {

/// Registers the content types of src/objects.
void RegisterObjectsTypes(platform::ComponentRegistry& registry);

}  // namespace tethrix
