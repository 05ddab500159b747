/*
 * Gathers the registration functions of the game's modules, from core types to the main
 * controller, so that one call hands them all to a registry.
 */
#include "app/GameTypes.h"

#include "bodyparts/BodyPartsTypes.h"
#include "core/CoreTypes.h"
#include "enemies/EnemiesTypes.h"
#include "flow/FlowTypes.h"
#include "fx/FxTypes.h"
#include "helicopter/HelicopterTypes.h"
#include "objects/ObjectsTypes.h"
#include "platform/content/ComponentRegistry.h"
#include "player/PlayerTypes.h"
#include "rope/RopeTypes.h"
#include "route/RouteTypes.h"
#include "services/ServicesTypes.h"
#include "ui/GameUiTypes.h"

namespace tethrix::app {

void RegisterGameTypes(platform::ComponentRegistry& registry) {
    // The functions are passed here, not called; a new group of types has to join this list to be
    // registered by this call.
    registry.RegisterAll(
        {RegisterCoreTypes, RegisterFlowTypes, RegisterServicesTypes, RegisterFxTypes, RegisterRopeTypes,
         RegisterRouteTypes, RegisterBodyPartsTypes, RegisterEnemiesTypes, RegisterObjectsTypes, RegisterHelicopterTypes,
         RegisterPlayerTypes, RegisterGameUiTypes, RegisterMainControllerTypes});
}

}  // namespace tethrix::app
