#pragma once
// A collider made from triangles: an exact triangle mesh for static geometry,
// or, when `convex` is set, the convex hull of the vertices. A body can only
// use hulls: a non-convex mesh under a rigid body is built as its hull (with a
// warning).

#include "platform/math/MeshData.h"
#include "platform/physics/Collider.h"

namespace tethrix::platform {

class MeshCollider : public Collider {
public:
    MeshData mesh;  ///< in the object's local frame, before scale
    bool convex = false;

    void AppendWorldTriangles(std::vector<Vector3>& verts, std::vector<std::uint32_t>& indices) const override;

protected:
    ShapeParams Params() const override;
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Vector3 ScaledCenter(const Vector3&) const override { return {0, 0, 0}; }
    float Volume(const Vector3& scale) const override;
};

}  // namespace tethrix::platform
