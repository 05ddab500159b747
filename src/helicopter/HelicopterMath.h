#pragma once
// Measures the helicopters share.

#include "platform/math/Math.h"

namespace tethrix::platform {
class RigidBody;
}

namespace tethrix {

/// The point of the bounds of every collider of `body` nearest to `point`; the
/// body's position when it has no enabled collider.
platform::Vector3 ClosestPointOnBodyBounds(const platform::RigidBody& body, const platform::Vector3& point);

}  // namespace tethrix
