/*
 * Carries the values of one blow as a plain copyable object; a receiver that takes it by value can
 * rescale the damage without changing the sender's copy.
 */
#pragma once
// A blow with a direction and a kick-back, as IHittable receives it.

#include "platform/base/Handle.h"
#include "platform/math/Math.h"
#include "platform/physics/RigidBody.h"

namespace tethrix {

class HitData {
public:
    // Leaves damage and force at 0 and the body part empty.
    HitData() = default;
    // Stores its arguments as given: the direction is not normalised and the damage is not
    // clamped.
    HitData(const platform::Vector3& direction, float damage, float kickBackForce, const platform::Vector3& hitPoint,
            platform::Handle<platform::RigidBody> bodyPart)
        : _direction(direction), _damage(damage), _kickBackForce(kickBackForce), _hitPoint(hitPoint),
          _bodyPart(bodyPart) {}

    const platform::Vector3& direction() const { return _direction; }
    float damage() const { return _damage; }
    void damage(float value) { _damage = value; }
    float kickBackForce() const { return _kickBackForce; }
    const platform::Vector3& hitPoint() const { return _hitPoint; }
    // May be an empty handle, so test it before use.
    platform::Handle<platform::RigidBody> bodyPart() const { return _bodyPart; }

private:
    platform::Vector3 _direction{};
    float _damage = 0;
    float _kickBackForce = 0;
    platform::Vector3 _hitPoint{};
    platform::Handle<platform::RigidBody> _bodyPart;
};

}  // namespace tethrix
