#pragma once

namespace tethrix::platform {
class ComponentRegistry;
}

namespace tethrix {

/// Registers the content types of src/route.
void RegisterRouteTypes(platform::ComponentRegistry& registry);

}  // namespace tethrix
