#pragma once

namespace tethrix::platform {
class ComponentRegistry;
}

namespace tethrix {

/// Registers the content types of src/rope.
void RegisterRopeTypes(platform::ComponentRegistry& registry);

}  // namespace tethrix
