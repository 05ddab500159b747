#pragma once
// Raw level geometry for navigation tests and benchmarks: up-facing floor
// rectangles and closed boxes, wound the way the builder expects.

#include "platform/navigation/NavMeshBuilder.h"

#include <array>

namespace tethrix::testing {

/// A horizontal rectangle at height `y`, facing up.
inline void AddFloor(platform::NavMeshInput& input, float x0, float z0, float x1, float z1, float y) {
    input.AddTriangles({{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}}, {0, 3, 2, 0, 2, 1}, false);
}

/// A box with outward-facing sides.
inline void AddBox(platform::NavMeshInput& input, const platform::Vector3& centre, const platform::Vector3& half,
                   bool obstacle) {
    using platform::Vector3;
    const std::array<Vector3, 6> normals{{{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}};
    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> indices;
    for (const Vector3& n : normals) {
        // Corners o -+ u -+ v with cross(u, v) = -n wind out of the face.
        const Vector3 u = n.x != 0 ? Vector3{0, 0, 1} : Vector3{1, 0, 0};
        const Vector3 v = platform::Cross(u, n);
        const Vector3 o = centre + n * half;
        const Vector3 su = u * half, sv = v * half;
        const auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {o - su - sv, o - su + sv, o + su + sv, o + su - sv});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    input.AddTriangles(vertices, indices, obstacle);
}

}  // namespace tethrix::testing
