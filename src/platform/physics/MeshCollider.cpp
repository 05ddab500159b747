/*
 * Builds a Bullet shape from mesh data: a convex hull when asked for or when the collider is not
 * static, otherwise a triangle mesh with its own scaled copy of the data. Scale is baked into the
 * vertices in both cases. Volume and world triangles are worked out from the source mesh, not from
 * the built shape.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/log/Log.h"
#include "platform/physics/BulletGlue.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

namespace tethrix::platform {

using namespace bullet;

namespace {

/// The arrays a triangle mesh shape reads from live with the shape itself.
struct MeshStorage {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    btTriangleIndexVertexArray array;

    MeshStorage(const MeshData& mesh, const Vector3& scale) {
        for (const Vector3& v : mesh.vertices) vertices.insert(vertices.end(), {v.x * scale.x, v.y * scale.y, v.z * scale.z});
        for (std::uint32_t i : mesh.indices) indices.push_back(static_cast<int>(i));
        btIndexedMesh part;
        // Whole triangles only: 7 indices make 2.
        part.m_numTriangles = static_cast<int>(indices.size() / 3);
        // Bullet keeps these raw pointers, so they are taken once both vectors are full; growing
        // either one later would leave them dangling.
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
        part.m_triangleIndexStride = 3 * sizeof(int);
        part.m_numVertices = static_cast<int>(mesh.vertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices.data());
        part.m_vertexStride = 3 * sizeof(btScalar);
        array.addIndexedMesh(part, PHY_INTEGER);
    }
};

// The order of the bases matters: the storage is built before the Bullet shape that reads it, and
// destroyed after it.
struct OwnedTriangleMesh final : MeshStorage, btBvhTriangleMeshShape {
    OwnedTriangleMesh(const MeshData& mesh, const Vector3& scale)
        : MeshStorage(mesh, scale), btBvhTriangleMeshShape(&array, true) {}
};

}  // namespace

Collider::ShapeParams MeshCollider::Params() const {
    Vector3 first = mesh.vertices.empty() ? Vector3(0) : mesh.vertices.front();
    return {convex ? 1.0f : 0.0f, static_cast<float>(mesh.vertices.size()), static_cast<float>(mesh.indices.size()),
            first.x, first.y, first.z, 0, 0};
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vector3& scale) const {
    // A hull needs only vertices, so missing indices matter just for the triangle mesh. The caller
    // gets an empty shape here, never null.
    if (mesh.vertices.empty() || (!convex && mesh.indices.size() < 3)) {
        Log::Warning(Format("mesh collider on '{}' has no triangles", Object().Name()));
        return std::make_unique<btEmptyShape>();
    }
    const bool onBody = !IsStatic();
    if (convex || onBody) {
        if (!convex)
            Log::Warning(Format("mesh collider on '{}' is under a rigid body: using its convex hull", Object().Name()));
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounding box update, which is done once after the loop
        // instead of for each point.
        for (const Vector3& v : mesh.vertices) hull->addPoint(ToBt(v * scale), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        btVector3 lo, hi;
        hull->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 half = (hi - lo) * 0.5f;
        // The thinnest side decides the margin: half extents of (2, 0.1, 1) pass 0.1.
        hull->setMargin(MarginFor(std::min({half.x(), half.y(), half.z()})));
        return hull;
    }
    return std::make_unique<OwnedTriangleMesh>(mesh, scale);
}

// The volume of the scaled bounding box, not of the mesh itself: vertices spanning (1, 2, 3) at
// scale 2 give 2 * 4 * 6 = 48.
float MeshCollider::Volume(const Vector3& scale) const {
    if (mesh.vertices.empty()) return 0;
    Vector3 lo = mesh.vertices.front() * scale, hi = lo;
    for (const Vector3& v : mesh.vertices) {
        lo = glm::min(lo, v * scale);
        hi = glm::max(hi, v * scale);
    }
    Vector3 s = hi - lo;
    return s.x * s.y * s.z;
}

void MeshCollider::AppendWorldTriangles(std::vector<Vector3>& verts, std::vector<std::uint32_t>& indices) const {
    // Mesh triangles keep their own winding.
    const Matrix4& toWorld = GetTransform().LocalToWorld();
    // Taken before the vertices are appended: with 10 already in the list, this mesh's index 0
    // becomes 10.
    const auto base = static_cast<std::uint32_t>(verts.size());
    for (const Vector3& v : mesh.vertices) verts.push_back(platform::TransformPoint(toWorld, v));
    for (std::uint32_t i : mesh.indices) indices.push_back(base + i);
}

}  // namespace tethrix::platform
