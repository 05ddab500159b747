/*
 * Copies the component's settings into its world's physics whenever it is enabled, or logs a
 * warning if there is none.
 */
#include "platform/physics/PhysicsSettings.h"

#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace tethrix::platform {

void PhysicsSettings::OnEnable() {
    PhysicsWorld* physics = PhysicsWorld::Of(GetWorld());
    if (!physics) {
        Log::Warning(Format("physics settings on '{}' have no physics world to set", Object().Name()));
        return;
    }
    // Objects already in the world are re-added under the new matrix at the next Sync, not here.
    physics->SetLayerMatrix(layerMatrix ? *layerMatrix : LayerCollisionMatrix{});
    physics->SetGravity(gravity);
}

}  // namespace tethrix::platform
