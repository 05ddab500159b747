#pragma once
// One rope's attachment, made when the rope lands and handed to the pullable
// thing on the other end of its pair: the thing pulls itself toward `to`.

#include "platform/base/Handle.h"
#include "platform/math/Math.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"

namespace tethrix {

class RopeView;

class MagneticData {
public:
    MagneticData() = default;
    MagneticData(platform::RigidBody* part, platform::Transform& to, platform::Transform& parent,
                 const platform::Vector3& contantPoint, platform::Handle<RopeView> ropeView)
        : _part(part), _to(&to.Object()), _contantPoint(contantPoint), _ropeView(ropeView), _parent(&parent.Object()) {}

    /// The rigid body the rope landed in; null for static scenery or once it is gone.
    platform::RigidBody* part() const { return _part.Get(); }
    /// The rope's "Magnetic Point": the moving target of the pull; null once it is gone.
    platform::Transform* to() const { return _to ? &_to->GetTransform() : nullptr; }
    /// World point of the first contact, at the moment of landing.
    const platform::Vector3& contantPoint() const { return _contantPoint; }
    /// The view drawing this pair; may be empty.
    const platform::Handle<RopeView>& ropeView() const { return _ropeView; }
    /// The hit collider's transform; null once it is gone.
    platform::Transform* Parent() const { return _parent ? &_parent->GetTransform() : nullptr; }

private:
    platform::Handle<platform::RigidBody> _part;
    platform::Handle<platform::SceneObject> _to;
    platform::Vector3 _contantPoint{0, 0, 0};
    platform::Handle<RopeView> _ropeView;
    platform::Handle<platform::SceneObject> _parent;
};

}  // namespace tethrix
