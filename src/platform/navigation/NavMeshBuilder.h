#pragma once
// Builds a navigation mesh from world-space triangles and off-mesh links the
// way Recast's solo-mesh pipeline does: rasterize, filter, compact, erode by
// the agent radius, partition into regions, trace contours, make polygons and
// their detail mesh, then bake it all into one Detour tile.

#include "platform/math/Math.h"
#include "platform/navigation/NavMesh.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tethrix::platform {

/// How the walkable area is cut into regions before polygons are made.
enum class NavMeshPartition {
    Watershed,  ///< even, well-shaped polygons; the slower build
    Monotone,   ///< builds in about 60 % of the time, with long thin polygons
};

/// Voxel and agent parameters, world units and degrees; the defaults fit a
/// human-sized agent.
struct NavMeshBuildSettings {
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    int regionMinSize = 8;           ///< cells per side; smaller islands are dropped
    int regionMergeSize = 20;        ///< cells per side; smaller regions merge into neighbours
    float edgeMaxLength = 12;        ///< world units
    float edgeMaxError = 1.3f;       ///< cells
    float detailSampleDistance = 6;  ///< cells
    float detailSampleMaxError = 1;  ///< cell heights
    NavMeshPartition partition = NavMeshPartition::Watershed;
};

/// A link between two points of the mesh that no walkable surface joins.
struct NavMeshLinkDesc {
    Vector3 start, end;
    /// How far (horizontally) an end may lie from the mesh and still land on it.
    float radius = 0.8f;
    bool bidirectional = true;
    std::uint32_t userId = 0;  ///< handed back in NavMeshLinkInfo
};

/// World-space geometry: walkable surfaces, obstacles and links. Triangles
/// wind so that cross(v1 - v0, v2 - v0) points out of the front face; only
/// up-facing walkable faces no steeper than the slope limit become floor.
/// An obstacle is solid: nothing under its outline seen from above (its convex
/// hull) between its lowest and highest point is floor.
struct NavMeshInput {
    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> walkable;        ///< three indices per triangle
    std::vector<std::uint32_t> obstacles;       ///< three indices per triangle
    std::vector<std::uint32_t> obstacleShapes;  ///< where each obstacle's triangles start in `obstacles`
    std::vector<NavMeshLinkDesc> links;

    /// Appends triangles whose indices refer to `vertices` of their own; obstacle
    /// triangles added in one call make one solid shape.
    void AddTriangles(const std::vector<Vector3>& vertices, const std::vector<std::uint32_t>& indices, bool obstacle);
    /// Appends another input's triangles and links.
    void Append(const NavMeshInput& other);
    bool Empty() const { return walkable.empty(); }
};

struct NavMeshBuildResult {
    std::unique_ptr<NavMesh> mesh;  ///< null when the build failed
    std::string error;              ///< why, when it failed
};

NavMeshBuildResult BuildNavMesh(const NavMeshInput& input, const NavMeshBuildSettings& settings = {});

}  // namespace tethrix::platform
