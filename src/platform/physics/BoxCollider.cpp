/*
 * Turns the centre and size fields into a Bullet box, a volume and a triangle list, while Params
 * hands the same fields to the base class so that it can notice edits.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/physics/BulletGlue.h"

namespace tethrix::platform {

using namespace bullet;

Collider::ShapeParams BoxCollider::Params() const { return {center.x, center.y, center.z, size.x, size.y, size.z, 0, 0}; }

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vector3& scale) const {
    // The absolute value copes with mirrored scales and the floor gives a flat box some thickness:
    // size (2, 0, 2) at scale 1 yields half extents (1, 0.001, 1).
    Vector3 half = glm::max(glm::abs(size * scale) * 0.5f, Vector3(1e-3f));
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    box->setMargin(MarginFor(std::min({half.x, half.y, half.z})));
    return box;
}

float BoxCollider::Volume(const Vector3& scale) const {
    Vector3 s = glm::abs(size * scale);
    return s.x * s.y * s.z;
}

void BoxCollider::AppendWorldTriangles(std::vector<Vector3>& verts, std::vector<std::uint32_t>& indices) const {
    // Corner i has +x when bit 0 is set, +y for bit 1, +z for bit 2.
    std::vector<Vector3> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back(center + size * 0.5f * Vector3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1));
    static const std::vector<std::uint32_t> kFaces = {
        1, 3, 7, 1, 7, 5,  0, 4, 6, 0, 6, 2,  // +x, -x
        2, 6, 7, 2, 7, 3,  0, 1, 5, 0, 5, 4,  // +y, -y
        4, 5, 7, 4, 7, 6,  0, 2, 3, 0, 3, 1,  // +z, -z
    };
    // With the centre as both axis ends, faces are turned away from that single point.
    AppendLocalTriangles(corners, kFaces, center, center, verts, indices);
}

}  // namespace tethrix::platform
