#pragma once
// The game's content types, registered in one place.

namespace tethrix::platform {
class ComponentRegistry;
}

namespace tethrix::app {

void RegisterGameTypes(platform::ComponentRegistry& registry);

}  // namespace tethrix::app
