#pragma once

namespace tethrix::platform {
class ComponentRegistry;
}

namespace tethrix {

/// Registers the content types of src/ui (windows, screens, buttons).
void RegisterGameUiTypes(platform::ComponentRegistry& registry);

}  // namespace tethrix
