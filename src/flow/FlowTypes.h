#pragma once

namespace tethrix::platform {
class ComponentRegistry;
}

namespace tethrix {

/// Registers the content types of src/flow.
void RegisterFlowTypes(platform::ComponentRegistry& registry);
/// Registers MainController (target game_flow_main: it drives the windows of
/// src/ui, which build on game_flow themselves).
void RegisterMainControllerTypes(platform::ComponentRegistry& registry);

}  // namespace tethrix
