#include "objects/InteractionObject.h"

#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Time.h"

namespace tethrix {

void InteractionObject::OnCreate() { _rigidbody = GetComponent<platform::RigidBody>(); }

void InteractionObject::Interact() {
    GetTransform().SetParent(nullptr, true);
    if (!_rigidbody) return;
    // Each component drawn on its own, x first: the pieces scatter towards +x, +y and +z.
    const float x = platform::Random::Range(1.0f, 3.0f);
    const float y = platform::Random::Range(1.0f, 3.0f);
    const float z = platform::Random::Range(1.0f, 3.0f);
    _rigidbody->AddForce(platform::Vector3{x, y, z}, platform::ForceMode::Impulse);
}

}  // namespace tethrix
