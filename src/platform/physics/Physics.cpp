/*
 * Forwards static physics calls to the current world's PhysicsWorld, looked up anew on each call.
 * Without one, queries find nothing and setters do nothing.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"

namespace tethrix::platform {

PhysicsWorld* Physics::Current() { return World::HasCurrent() ? PhysicsWorld::Of(World::Current()) : nullptr; }

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask, QueryTriggers triggers) {
    PhysicsWorld* p = Current();
    // Without a physics world this returns false and leaves hit as the caller passed it.
    return p && p->Raycast(ray, hit, maxDistance, mask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask, QueryTriggers triggers) {
    PhysicsWorld* p = Current();
    return p ? p->RaycastAll(ray, maxDistance, mask, triggers) : std::vector<RaycastHit>{};
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, LayerMask mask,
                         QueryTriggers triggers) {
    PhysicsWorld* p = Current();
    return p && p->SphereCast(ray, radius, hit, maxDistance, mask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, LayerMask mask, QueryTriggers triggers) {
    PhysicsWorld* p = Current();
    return p ? p->OverlapSphere(center, radius, mask, triggers) : std::vector<Collider*>{};
}

Vector3 Physics::Gravity() {
    PhysicsWorld* p = Current();
    // Standard gravity stands in when there is no physics world to ask.
    return p ? p->Gravity() : Vector3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vector3& gravity) {
    // A value set without a physics world is dropped, not kept for a later one.
    if (PhysicsWorld* p = Current()) p->SetGravity(gravity);
}

}  // namespace tethrix::platform
