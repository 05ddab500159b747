#pragma once
// Private to the physics layer: the Bullet headers and conversions between our
// math types and Bullet's. Nothing outside src/platform/physics includes this.

#include "platform/math/Math.h"

#include <btBulletDynamicsCommon.h>

static_assert(sizeof(btScalar) == 4, "the engine links single-precision Bullet (pkg-config 'bullet')");

namespace tethrix::platform::bullet {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

/// What a Bullet collision object's user pointer holds (its user index says which).
enum OwnerKind : int { kStaticCollider = 1, kBody = 2 };

/// Bullet's shapes carry a margin; small shapes get a smaller one so it stays
/// well inside them (a zero margin makes contacts jitter).
inline float MarginFor(float smallestHalfExtent) { return std::min(0.04f, std::max(0.001f, 0.2f * smallestHalfExtent)); }

}  // namespace tethrix::platform::bullet
