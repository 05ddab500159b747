#pragma once
// Geometry of shattering: the convex hull of a mesh cut into Voronoi cells
// around seed points. Each cell is a closed convex piece; the cells tile the
// hull, so their volumes add up to the hull's.

#include "platform/math/MeshData.h"

#include <span>
#include <vector>

namespace tethrix::platform {

/// A closed convex solid as its faces: each a convex polygon whose vertices
/// run counter-clockwise seen from outside (so the winding rule of MeshData holds).
struct ConvexSolid {
    std::vector<std::vector<Vector3>> faces;

    bool Empty() const { return faces.empty(); }
    /// Keeps the part where dot(normal, x) ≤ offset and closes the cut with a new face.
    ConvexSolid Clip(const Vector3& normal, float offset) const;
    float Volume() const;
    /// Centre of volume (of a uniform solid).
    Vector3 Centroid() const;
    /// Flat-shaded triangles with per-face normals, positions relative to `origin`.
    MeshData ToMesh(const Vector3& origin = vec::Zero) const;
};

/// The convex hull of the mesh's vertices; empty for fewer than four points
/// that span a volume.
ConvexSolid ConvexHullOf(const MeshData& mesh);

/// The hull cut into one cell per seed: the points closer to that seed than to
/// any other. Cells that miss the hull are left out; the rest keep seed order.
std::vector<ConvexSolid> VoronoiCells(const ConvexSolid& hull, std::span<const Vector3> seeds);

/// Volume enclosed by a closed mesh whose faces follow the winding rule.
float MeshVolume(const MeshData& mesh);

}  // namespace tethrix::platform
