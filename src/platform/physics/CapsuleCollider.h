#pragma once
// A capsule collider: a cylinder with half-sphere caps along a local axis.

#include "platform/physics/Collider.h"

namespace tethrix::platform {

class CapsuleCollider : public Collider {
public:
    Vector3 center{0, 0, 0};  ///< local, before scale
    float radius = 0.5f;      ///< before scale
    float height = 2;         ///< end to end, caps included, before scale; at least 2 · radius
    int direction = 1;        ///< the long axis: 0 = X, 1 = Y, 2 = Z

    void AppendWorldTriangles(std::vector<Vector3>& verts, std::vector<std::uint32_t>& indices) const override;

protected:
    ShapeParams Params() const override;
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Vector3 ScaledCenter(const Vector3& scale) const override { return center * scale; }
    float Volume(const Vector3& scale) const override;

private:
    /// Scaled radius and half length of the straight part.
    void Dimensions(const Vector3& scale, float& scaledRadius, float& halfSegment) const;
};

}  // namespace tethrix::platform
