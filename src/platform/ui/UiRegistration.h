#pragma once

namespace tethrix::platform {

class ComponentRegistry;

/// Registers the interface components (and the play-area receiver of the input layer) for content files.
void RegisterUiTypes(ComponentRegistry& registry);

}  // namespace tethrix::platform
