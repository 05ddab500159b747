#pragma once
// Private to the physics layer: a moving sphere against one sphere, capsule or
// box, in closed form.
//
// Bullet sweeps a sphere against any convex shape by conservative advancement:
// a GJK distance query per step of a few dozen, whatever the shape. Aiming
// sweeps a sphere along a line of sight many times a frame, almost always past
// those three shapes, so they are solved here exactly: the sphere's centre
// travels a line against the shape grown by the sphere's radius (and by the
// shape's margin, which rounds a Bullet box's edges). Other shapes are left to
// Bullet.

#include "platform/physics/BulletGlue.h"

namespace tethrix::platform::bullet {

struct SphereSweepHit {
    float distance = 0;  ///< the centre's travel along the direction
    btVector3 point;     ///< on the shape's surface
    btVector3 normal;    ///< the shape's outward normal there, unit
};

enum class SphereSweep {
    kMissed,     ///< no touch within the length, or the sphere starts inside the shape
    kHit,        ///< `hit` holds the first touch
    kNotSolved,  ///< a shape other than a sphere, capsule or box: ask Bullet
};

/// A sphere of `radius` whose centre moves from `from` along the unit
/// `direction`, for `length`, against `shape` placed at `pose`.
SphereSweep SweepSphere(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                        const btVector3& direction, float radius, float length, SphereSweepHit& hit);

}  // namespace tethrix::platform::bullet
