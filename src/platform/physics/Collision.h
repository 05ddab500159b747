#pragma once
// A collision-begin as a component receives it: the other collider, its body
// and object, the contacts and the relative velocity. Everything is seen from
// the receiving object's side.

#include "platform/math/Math.h"

#include <vector>

namespace tethrix::platform {

class Collider;
class RigidBody;
class SceneObject;
class Transform;

struct ContactPoint {
    Vector3 point{0, 0, 0};   ///< world point on the other collider's surface
    /// Unit normal pointing out of the other collider, towards the receiver.
    Vector3 normal{0, 0, 0};
    float separation = 0;     ///< ≤ 0: how deep the two shapes overlap there
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// Valid for the duration of the OnCollisionBegin call only.
struct Collision {
    Collider* collider = nullptr;    ///< the other collider
    RigidBody* rigidbody = nullptr;  ///< the other collider's body, or null when it is static
    Transform* transform = nullptr;  ///< the other collider's transform
    SceneObject* object = nullptr;   ///< the other collider's object
    std::vector<ContactPoint> contacts;
    /// Velocity of the other side relative to the receiver, at the start of the step that made the contact.
    Vector3 relativeVelocity{0, 0, 0};

    const ContactPoint& GetContact(std::size_t i) const { return contacts.at(i); }
    std::size_t ContactCount() const { return contacts.size(); }
};

}  // namespace tethrix::platform
