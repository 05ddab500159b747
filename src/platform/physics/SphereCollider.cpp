/*
 * Turns a local centre and radius into a Bullet sphere, its volume and a triangle mesh; shape and
 * volume share one scaled radius.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/physics/BulletGlue.h"

namespace tethrix::platform {

namespace {
// Absolute values let a mirrored scale work: (-2, 1, 1) gives 2.
float LargestAxis(const Vector3& s) { return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}); }
}  // namespace

Collider::ShapeParams SphereCollider::Params() const { return {center.x, center.y, center.z, radius, 0, 0, 0, 0}; }

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vector3& scale) const {
    // The floor keeps a zero scale or radius from giving a sphere of no size.
    return std::make_unique<btSphereShape>(std::max(radius * LargestAxis(scale), 1e-3f));
}

float SphereCollider::Volume(const Vector3& scale) const {
    // Radius 0.5 at scale (1, 3, 2) gives 1.5, so a volume of about 14.14.
    float r = radius * LargestAxis(scale);
    return 4.0f / 3.0f * kPi * r * r * r;
}

void SphereCollider::AppendWorldTriangles(std::vector<Vector3>& verts, std::vector<std::uint32_t>& indices) const {
    // Built in the unscaled local frame, so a non-uniform scale gives an ellipsoid here.
    AppendRoundTriangles(center, radius, 0, 1, verts, indices);
}

}  // namespace tethrix::platform
