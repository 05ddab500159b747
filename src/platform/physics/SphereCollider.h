#pragma once
// A sphere collider; the largest axis of the object's scale sizes the radius.

#include "platform/physics/Collider.h"

namespace tethrix::platform {

class SphereCollider : public Collider {
public:
    Vector3 center{0, 0, 0};  ///< local, before scale
    float radius = 0.5f;      ///< before scale

    void AppendWorldTriangles(std::vector<Vector3>& verts, std::vector<std::uint32_t>& indices) const override;

protected:
    ShapeParams Params() const override;
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Vector3 ScaledCenter(const Vector3& scale) const override { return center * scale; }
    float Volume(const Vector3& scale) const override;
};

}  // namespace tethrix::platform
