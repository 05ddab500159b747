#include "app/GameTypes.h"

#include "core/CoreTypes.h"
#include "flow/FlowTypes.h"
#include "fx/FxTypes.h"
#include "platform/content/ComponentRegistry.h"
#include "rope/RopeTypes.h"
#include "services/ServicesTypes.h"

namespace tethrix::app {

void RegisterGameTypes(platform::ComponentRegistry& registry) {
    registry.RegisterAll(
        {RegisterCoreTypes, RegisterFlowTypes, RegisterServicesTypes, RegisterFxTypes, RegisterRopeTypes});
}

}  // namespace tethrix::app
