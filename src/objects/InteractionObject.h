#pragma once
// A loose piece of debris of a breakable object: when the object breaks the
// piece is let go and knocked away.

#include "platform/base/Handle.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Component.h"

namespace tethrix {

class InteractionObject : public platform::Component {
public:
    /// Detaches the piece (keeping its world placement) and pushes it with an
    /// impulse of 1..3 along each of +x, +y and +z.
    void Interact();

protected:
    void OnCreate() override;  // finds the rigid body on this object

private:
    platform::Handle<platform::RigidBody> _rigidbody;
};

}  // namespace tethrix
