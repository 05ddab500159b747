#pragma once
// A box collider: `size` along the object's local axes around `center`.

#include "platform/physics/Collider.h"

namespace tethrix::platform {

class BoxCollider : public Collider {
public:
    Vector3 center{0, 0, 0};  ///< local, before scale
    Vector3 size{1, 1, 1};    ///< local, before scale

    void AppendWorldTriangles(std::vector<Vector3>& verts, std::vector<std::uint32_t>& indices) const override;

protected:
    ShapeParams Params() const override;
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Vector3 ScaledCenter(const Vector3& scale) const override { return center * scale; }
    float Volume(const Vector3& scale) const override;
};

}  // namespace tethrix::platform
