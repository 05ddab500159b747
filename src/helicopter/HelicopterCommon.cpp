/*
 * Measures how near a point is to a body by merging its collider boxes, and swaps a helicopter for
 * its wreck and explosion.
 */
#include "helicopter/HelicopterCommon.h"

#include "objects/TossShardLogic.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"

#include <optional>

namespace tethrix {

platform::Vector3 ClosestPointOnBodyBounds(const platform::RigidBody& body, const platform::Vector3& point) {
    std::optional<platform::Bounds> bounds;
    for (const platform::Collider* collider : body.Object().GetComponentsInChildren<platform::Collider>()) {
        // A child collider attached to another rigid body is not part of this one.
        if (!collider->Enabled() || collider->AttachedRigidbody() != &body) continue;
        const platform::Bounds b = collider->Bounds();
        // The first box starts the union; growing a default box instead could pull in space the
        // body does not fill.
        if (bounds)
            bounds->Encapsulate(b);
        else
            bounds = b;
    }
    return bounds ? bounds->ClosestPoint(point) : body.Position();
}

platform::Handle<TossShardLogic> BreakApart(platform::SceneObject& helicopter, const platform::TemplateRef& wreckPrefab,
                                            platform::ParticleSystem* blow) {
    platform::Handle<TossShardLogic> wreck;
    const platform::Transform& t = helicopter.GetTransform();
    if (platform::SceneObject* copy = platform::Instantiate(wreckPrefab, t.Position(), t.Rotation())) {
        wreck = copy->GetComponent<TossShardLogic>();
        if (wreck) wreck->Shatter();
    }
    if (blow) {
        // Detached before the helicopter is deactivated, because an inactive parent would take the
        // explosion with it.
        blow->GetTransform().SetParent(nullptr, true);
        blow->Play();
    }
    helicopter.SetActive(false);
    return wreck;
}

}  // namespace tethrix
