/*
 * Registers the platform's and the game's component types in one call, together with the test-only
 * TestPullable.
 */
#include "rope/RopeLevel.h"

#include "core/CoreTypes.h"
#include "flow/FlowTypes.h"
#include "fx/FxTypes.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/render/RenderRegistration.h"
#include "player/PlayerTypes.h"
#include "rope/RopeTypes.h"
#include "services/ServicesTypes.h"

namespace tethrix::testing {

// RopeLevel's constructor calls this on the shared registry instance, so a process that builds
// several levels registers the same types once per level.
void RegisterRopeLevelTypes(platform::ComponentRegistry& registry) {
    registry.RegisterAll({platform::RegisterContentTypes, platform::RegisterRenderTypes,
                          platform::RegisterPhysicsTypes, platform::RegisterAnimationTypes, RegisterCoreTypes,
                          RegisterFlowTypes, RegisterServicesTypes, RegisterFxTypes, RegisterPlayerTypes,
                          RegisterRopeTypes});
    registry.Component<TestPullable>("TestPullable");
}

}  // namespace tethrix::testing
