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
    std::vector<std::uint32_t> indices;  ///< three per triangle, clockwise seen from the front

    bool Empty() const { return indices.empty(); }
    std::size_t TriangleCount() const { return indices.size() / 3; }
};

}  // namespace tethrix::platform
