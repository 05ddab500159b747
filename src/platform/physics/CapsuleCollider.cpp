/*
 * Models a capsule for Bullet and as triangles; BuildShape and Volume both go through Dimensions,
 * so the simulated shape and its weight agree on the scaled size.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/physics/BulletGlue.h"

namespace tethrix::platform {

Collider::ShapeParams CapsuleCollider::Params() const {
    return {center.x, center.y, center.z, radius, height, static_cast<float>(direction), 0, 0};
}

void CapsuleCollider::Dimensions(const Vector3& scale, float& scaledRadius, float& halfSegment) const {
    // The larger cross scale sets the radius, as a capsule stays round. Radius 0.5, height 2 along
    // Y at scale (2, 3, 1) gives radius 1 and half segment 3 - 1 = 2; at (2, 1, 1) the segment
    // shrinks to 0, a sphere.
    const int a = std::clamp(direction, 0, 2);
    const float along = std::abs(scale[a]);
    const float across = std::max(std::abs(scale[(a + 1) % 3]), std::abs(scale[(a + 2) % 3]));
    scaledRadius = std::max(radius * across, 1e-3f);
    halfSegment = std::max(height * along * 0.5f - scaledRadius, 0.0f);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vector3& scale) const {
    float r, half;
    Dimensions(scale, r, half);
    switch (std::clamp(direction, 0, 2)) {
        case 0: return std::make_unique<btCapsuleShapeX>(r, 2 * half);
        case 1: return std::make_unique<btCapsuleShape>(r, 2 * half);
        default: return std::make_unique<btCapsuleShapeZ>(r, 2 * half);
    }
}

float CapsuleCollider::Volume(const Vector3& scale) const {
    float r, half;
    Dimensions(scale, r, half);
    return kPi * r * r * (2 * half) + 4.0f / 3.0f * kPi * r * r * r;
}

void CapsuleCollider::AppendWorldTriangles(std::vector<Vector3>& verts, std::vector<std::uint32_t>& indices) const {
    // Scale is left out here because AppendLocalTriangles applies the whole object transform.
    const float half = std::max(height * 0.5f - radius, 0.0f);
    AppendRoundTriangles(center, radius, half, direction, verts, indices);
}

}  // namespace tethrix::platform
