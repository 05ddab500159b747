#pragma once
// A half-line: an origin and a unit direction. Camera rays and physics ray casts share it.

#include "platform/math/Math.h"

namespace tethrix::platform {

struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};  ///< unit length

    Ray() = default;
    /// Normalises `dir`.
    Ray(const Vector3& o, const Vector3& dir) : origin(o), direction(Normalize(dir)) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace tethrix::platform
