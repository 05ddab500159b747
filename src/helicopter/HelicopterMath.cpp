/*
 * Finds a body's nearest point by merging its enabled colliders' boxes into one.
 */
#include "helicopter/HelicopterMath.h"

#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"

#include <optional>

namespace tethrix {

platform::Vector3 ClosestPointOnBodyBounds(const platform::RigidBody& body, const platform::Vector3& point) {
    std::optional<platform::Bounds> bounds;
    for (const platform::Collider* collider : body.Object().GetComponentsInChildren<platform::Collider>()) {
        if (!collider->Enabled() || collider->AttachedRigidbody() != &body) continue;
        const platform::Bounds b = collider->Bounds();
        if (bounds)
            bounds->Encapsulate(b);
        else
            bounds = b;
    }
    // The merged box also covers gaps: boxes from x 0 to 1 and 4 to 5 become 0 to 5, so x 3 counts
    // as inside.
    return bounds ? bounds->ClosestPoint(point) : body.Position();
}

}  // namespace tethrix
