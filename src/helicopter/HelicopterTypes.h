/*
 * Declares the call that registers the helicopter components.
 */
#pragma once

namespace tethrix::platform {
class ComponentRegistry;
}

namespace tethrix {

void RegisterHelicopterTypes(platform::ComponentRegistry& registry);

}  // namespace tethrix
