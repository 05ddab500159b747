#include "platform/physics/SphereSweep.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tethrix::platform::bullet {

namespace {

void KeepNearer(std::optional<float>& best, std::optional<float> t) {
    if (t && (!best || *t < *best)) best = t;
}

/// The first t in [0, length] at which o + t·d is `radius` from `centre`.
std::optional<float> LineIntoSphere(const btVector3& o, const btVector3& d, const btVector3& centre, float radius,
                                    float length) {
    const btVector3 m = o - centre;
    const float b = m.dot(d);
    const float c = m.dot(m) - radius * radius;
    if (c > 0 && b > 0) return std::nullopt;  // outside and moving away
    const float disc = b * b - c;
    if (disc < 0) return std::nullopt;
    const float t = std::max(0.0f, -b - std::sqrt(disc));
    if (t > length) return std::nullopt;
    return t;
}

/// The first t in [0, length] at which o + t·d is `radius` from the segment p..q.
std::optional<float> LineIntoCapsule(const btVector3& o, const btVector3& d, const btVector3& p, const btVector3& q,
                                     float radius, float length) {
    const btVector3 axis = q - p;
    const float height = axis.length();
    std::optional<float> best;
    if (height > 1e-6f) {
        const btVector3 a = axis / height;
        const btVector3 m = o - p;
        const float ma = m.dot(a);
        const float da = d.dot(a);
        const btVector3 mPerp = m - a * ma;
        const btVector3 dPerp = d - a * da;
        const float qa = dPerp.dot(dPerp);
        if (qa > 1e-12f) {
            const float qb = mPerp.dot(dPerp);
            const float qc = mPerp.dot(mPerp) - radius * radius;
            const float disc = qb * qb - qa * qc;
            if (disc >= 0) {
                const float t = std::max(0.0f, (-qb - std::sqrt(disc)) / qa);
                const float along = ma + t * da;
                if (t <= length && along >= 0 && along <= height) KeepNearer(best, t);
            }
        }
    }
    KeepNearer(best, LineIntoSphere(o, d, p, radius, length));
    KeepNearer(best, LineIntoSphere(o, d, q, radius, length));
    return best;
}

btVector3 ClosestOnSegment(const btVector3& x, const btVector3& p, const btVector3& q) {
    const btVector3 axis = q - p;
    const float lengthSquared = axis.length2();
    if (lengthSquared < 1e-12f) return p;
    return p + axis * std::clamp((x - p).dot(axis) / lengthSquared, 0.0f, 1.0f);
}

btVector3 ClampToBox(const btVector3& x, const btVector3& half) {
    return {std::clamp(x.x(), -half.x(), half.x()), std::clamp(x.y(), -half.y(), half.y()),
            std::clamp(x.z(), -half.z(), half.z())};
}

/// The first t in [0, length] at which o + t·d is `radius` from the box of half extents `half`
/// (the box grown by the radius, its edges and corners rounded).
std::optional<float> LineIntoRoundedBox(const btVector3& o, const btVector3& d, const btVector3& half, float radius,
                                        float length) {
    // Enter the box grown square by the radius first.
    float enter = 0;
    float leave = length;
    for (int axis = 0; axis < 3; ++axis) {
        const float extent = half[axis] + radius;
        if (std::abs(d[axis]) < 1e-12f) {
            if (std::abs(o[axis]) > extent) return std::nullopt;
            continue;
        }
        float t0 = (-extent - o[axis]) / d[axis];
        float t1 = (extent - o[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return std::nullopt;
    }
    // Where it enters, past how many of the box's faces does it lie? Past one (or
    // none) it is on a face of the rounded box; past two, near an edge; past
    // three, near a corner, and only the edges' capsules can be touched.
    const btVector3 at = o + d * enter;
    int outside = 0;
    btVector3 corner;
    for (int axis = 0; axis < 3; ++axis) {
        const bool beyond = std::abs(at[axis]) > half[axis];
        outside += beyond;
        corner[axis] = at[axis] < 0 ? -half[axis] : half[axis];
    }
    if (outside <= 1) return enter;
    std::optional<float> best;
    for (int along = 0; along < 3; ++along) {
        // The edges through the corner; at an edge, only the one it lies along.
        if (outside == 2 && std::abs(at[along]) > half[along]) continue;
        btVector3 p = corner;
        btVector3 q = corner;
        p[along] = -half[along];
        q[along] = half[along];
        KeepNearer(best, LineIntoCapsule(o, d, p, q, radius, length));
    }
    return best;
}

}  // namespace

SphereSweep SweepSphere(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                        const btVector3& direction, float radius, float length, SphereSweepHit& hit) {
    const btVector3 o = pose.invXform(from);
    const btVector3 d = direction * pose.getBasis();  // the basis transposed, times the direction
    // The feature of the shape a centre lies around, and how far out its surface is.
    btVector3 p;
    btVector3 q;
    float shapeRadius = 0;
    btVector3 half;
    const bool box = shape.getShapeType() == BOX_SHAPE_PROXYTYPE;
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            p = q = btVector3(0, 0, 0);
            shapeRadius = static_cast<const btSphereShape&>(shape).getRadius();
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            p = q = btVector3(0, 0, 0);
            p[capsule.getUpAxis()] = -capsule.getHalfHeight();
            q[capsule.getUpAxis()] = capsule.getHalfHeight();
            shapeRadius = capsule.getRadius();
            break;
        }
        case BOX_SHAPE_PROXYTYPE: {
            const auto& cube = static_cast<const btBoxShape&>(shape);
            half = cube.getHalfExtentsWithoutMargin();
            shapeRadius = cube.getMargin();
            break;
        }
        default: return SphereSweep::kNotSolved;
    }
    auto closest = [&](const btVector3& x) { return box ? ClampToBox(x, half) : ClosestOnSegment(x, p, q); };
    const float reach = radius + shapeRadius;
    // A sweep that starts inside a shape does not touch it, as Bullet's.
    if ((o - closest(o)).length2() < reach * reach) return SphereSweep::kMissed;
    const std::optional<float> t =
        box ? LineIntoRoundedBox(o, d, half, reach, length) : LineIntoCapsule(o, d, p, q, reach, length);
    if (!t) return SphereSweep::kMissed;
    const btVector3 centre = o + d * *t;
    const btVector3 on = closest(centre);
    btVector3 normal = centre - on;
    normal = normal.length2() > 1e-12f ? normal.normalized() : -d;
    hit.distance = *t;
    hit.point = pose(on + normal * shapeRadius);
    hit.normal = pose.getBasis() * normal;
    return SphereSweep::kHit;
}

}  // namespace tethrix::platform::bullet
