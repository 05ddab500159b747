#pragma once
// A tube mesh through a list of points: one ring of _sides vertices around
// each point, neighbouring rings joined by triangles facing outwards. The mesh
// is rebuilt whenever the points are set and again every frame (with world
// points the tube follows them as its object moves); in a headless run that
// builds no frames only when the mesh is asked for. Drawn by the mesh
// renderer on the same object, which is added when missing; enabling and
// disabling the tube shows and hides it.

#include "platform/base/Handle.h"
#include "platform/math/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"

#include <memory>
#include <vector>

namespace tethrix {

class TubeRenderer : public platform::Component {
public:
    /// Stores the points and rebuilds the mesh at once.
    void SetPositions(std::vector<platform::Vector3> positions);

    /// The renderer's own material (null before the tube was created).
    platform::Material* material();
    void SetMaterial(std::shared_ptr<const platform::Material> value);

    /// The mesh being drawn, brought up to date (null before the tube was created).
    const platform::Mesh* TubeMesh();

    // Authored.
    std::vector<platform::Vector3> _positions;  ///< the tube's centre line
    int _sides = 6;                             ///< vertices around each ring, at least 3
    float _radiusOne = 0.05f;                   ///< world units
    float _radiusTwo = 0.05f;                   ///< the last ring's radius when _useTwoRadii is set
    bool _useWorldSpace = true;                 ///< the points are world positions, not local to this object
    bool _useTwoRadii = false;                  ///< the radius runs from _radiusOne (first point) to _radiusTwo (last)

protected:
    void OnCreate() override;  // finds or adds the mesh renderer and gives it the tube's mesh
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void BuildMesh();
    /// Builds now when frames are built; otherwise marks the mesh for TubeMesh.
    void Rebuild();
    void ReplaceMesh();
    void BuildRings(int pointCount);

    std::vector<platform::Vector3> _vertices;
    std::shared_ptr<platform::Mesh> _mesh;
    platform::Handle<platform::MeshRenderer> _meshRenderer;
    bool _stale = false;  ///< headless: the points or the object moved since the last build
};

}  // namespace tethrix
