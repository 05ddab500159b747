#pragma once

namespace tethrix::platform {
class ComponentRegistry;
}

namespace tethrix {

/// Registers the body parts, the limb record and the tug handle with their content fields.
void RegisterBodyPartsTypes(platform::ComponentRegistry& registry);

}  // namespace tethrix
