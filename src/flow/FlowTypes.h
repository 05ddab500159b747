#pragma once

namespace tethrix::platform {
class ComponentRegistry;
}

namespace tethrix {

/// Registers the content types of src/flow.
void RegisterFlowTypes(platform::ComponentRegistry& registry);

}  // namespace tethrix
