#pragma once
// Triangle mesh data shared by rendering, colliders, navigation and shattering.

#include "platform/math/Math.h"

#include <cstdint>
#include <vector>

namespace tethrix::platform {

struct MeshData {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;    ///< per vertex; empty means flat normals are derived
    std::vector<Vector2> uvs;        ///< per vertex; may be empty
    /// Three per triangle; a front face has cross(v1 - v0, v2 - v0) pointing out of it.
    std::vector<std::uint32_t> indices;

    bool Empty() const { return indices.empty(); }
    std::size_t TriangleCount() const { return indices.size() / 3; }
};

}  // namespace tethrix::platform
