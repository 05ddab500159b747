#pragma once
// A renderable mesh: MeshData plus optional vertex colours and sub-meshes.
// Every change bumps the version and the renderer uploads the mesh again
// before its next draw, so a mesh rebuilt each frame (the rope tube) costs one
// upload per frame.

#include "platform/math/MeshData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tethrix::platform {

enum class PrimitiveType { None, Box, Sphere, Capsule, Cylinder, Plane, Quad };

/// A range of triangles drawn with one material slot of the renderer.
struct SubMesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

class Mesh {
public:
    Mesh();
    explicit Mesh(MeshData data);

    /// Shared unit-sized primitives (Unity-like sizes: box 1, sphere diameter 1,
    /// capsule 2 tall and 1 wide, cylinder 2 tall and 1 wide, plane 10x10 in XZ
    /// facing up, quad 1x1 in XY facing -Z). Null for PrimitiveType::None.
    static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);
    static MeshData MakePrimitive(PrimitiveType type);
    /// The primitive as it is drawn `pixelsAcross` pixels wide on screen:
    /// spheres and capsules get fewer rings and columns the smaller they look
    /// (full detail from 96 pixels); every other shape is Primitive(type).
    static std::shared_ptr<const Mesh> PrimitiveForScreen(PrimitiveType type, float pixelsAcross);

    const MeshData& Data() const { return data_; }
    /// Replaces everything; sub-meshes reset to one over all triangles.
    void SetData(MeshData data);
    void SetVertices(std::vector<Vector3> vertices);
    void SetTriangles(std::vector<std::uint32_t> indices);
    void SetUVs(std::vector<Vector2> uvs);
    void SetNormals(std::vector<Vector3> normals);
    /// Smooth normals from the triangles (area-weighted).
    void RecalculateNormals();
    /// Per-vertex colours (multiplied with the material colour); empty: white.
    void SetColors(std::vector<Color> colors);
    const std::vector<Color>& Colors() const { return colors_; }
    /// Empties the mesh.
    void Clear();

    /// Sub-meshes; with none set, one covers every triangle.
    void SetSubMeshes(std::vector<SubMesh> subMeshes);
    int SubMeshCount() const { return subMeshes_.empty() ? 1 : static_cast<int>(subMeshes_.size()); }
    SubMesh GetSubMesh(int index) const;

    /// Bounding sphere in the mesh's own space.
    Vector3 BoundsCenter() const { return boundsCenter_; }
    float BoundsRadius() const { return boundsRadius_; }

    std::uint64_t Id() const { return id_; }
    std::uint64_t Version() const { return version_; }

private:
    void Changed();

    MeshData data_;
    std::vector<Color> colors_;
    std::vector<SubMesh> subMeshes_;
    Vector3 boundsCenter_{0, 0, 0};
    float boundsRadius_ = 0;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
};

}  // namespace tethrix::platform
