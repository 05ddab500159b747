#pragma once
// Queries against the current world's physics, for game code:
//
//     RaycastHit hit;
//     if (Physics::Raycast(Ray(origin, Vector3(0, -1, 0)), hit, 100, LayerBit(9))) ...
//
// Without a physics world every query finds nothing.

#include "platform/math/Ray.h"
#include "platform/physics/PhysicsTypes.h"

#include <vector>

namespace tethrix::platform {

class PhysicsWorld;

class Physics {
public:
    /// The physics world of World::Current(), or null.
    static PhysicsWorld* Current();

    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        LayerMask mask = kDefaultQueryLayers, QueryTriggers triggers = QueryTriggers::Collide);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              LayerMask mask = kDefaultQueryLayers,
                                              QueryTriggers triggers = QueryTriggers::Collide);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = kInfinity,
                           LayerMask mask = kDefaultQueryLayers, QueryTriggers triggers = QueryTriggers::Collide);
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, LayerMask mask = kAllLayers,
                                                QueryTriggers triggers = QueryTriggers::Collide);
    static Vector3 Gravity();
    static void SetGravity(const Vector3& gravity);
};

}  // namespace tethrix::platform
