#pragma once

namespace tethrix::platform {
class ComponentRegistry;
}

namespace tethrix {

/// Registers the content types of src/player.
void RegisterPlayerTypes(platform::ComponentRegistry& registry);

}  // namespace tethrix
