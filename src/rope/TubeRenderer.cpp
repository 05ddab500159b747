#include "rope/TubeRenderer.h"

#include "platform/render/RenderSystem.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace tethrix {

using platform::Vector2;
using platform::Vector3;

namespace {
// Any direction the centre line is unlikely to follow; crossed with a ring's
// axis it gives the ring's first perpendicular.
constexpr Vector3 kSkew{0.123564f, 0.34675f, 0.756892f};
}  // namespace

void TubeRenderer::OnCreate() {
    _meshRenderer = GetComponent<platform::MeshRenderer>();
    if (!_meshRenderer) _meshRenderer = Object().AddComponent<platform::MeshRenderer>();
    ReplaceMesh();
    BuildMesh();
}

void TubeRenderer::OnEnable() {
    if (_meshRenderer) _meshRenderer->SetEnabled(true);
}

void TubeRenderer::OnDisable() {
    if (_meshRenderer) _meshRenderer->SetEnabled(false);
}

void TubeRenderer::OnFrame() { Rebuild(); }

void TubeRenderer::SetPositions(std::vector<Vector3> positions) {
    _positions = std::move(positions);
    Rebuild();
}

void TubeRenderer::Rebuild() {
    const platform::RenderSystem* renderer = platform::RenderSystem::Current();
    if (renderer && !renderer->BuildsEveryFrame()) {
        _stale = true;
        return;
    }
    BuildMesh();
}

const platform::Mesh* TubeRenderer::TubeMesh() {
    if (_stale) BuildMesh();
    return _mesh.get();
}

platform::Material* TubeRenderer::material() { return _meshRenderer ? _meshRenderer->material() : nullptr; }

void TubeRenderer::SetMaterial(std::shared_ptr<const platform::Material> value) {
    if (_meshRenderer) _meshRenderer->SetMaterial(std::move(value));
}

void TubeRenderer::ReplaceMesh() {
    _mesh = std::make_shared<platform::Mesh>();
    // The fresh mesh has no triangles yet: the next build must make them even
    // when the vertex count is the old one.
    _vertices.clear();
    if (_meshRenderer) _meshRenderer->SetMesh(_mesh);
}

void TubeRenderer::BuildMesh() {
    if (!_meshRenderer) return;  // not created yet; OnCreate makes the mesh and builds
    _stale = false;
    const int pointCount = static_cast<int>(_positions.size());
    if (pointCount < 2 || _sides < 3) {
        // Already empty: nothing to replace (this runs every frame).
        if (!_mesh->Data().vertices.empty()) ReplaceMesh();
        return;
    }
    const std::size_t vertexCount = static_cast<std::size_t>(pointCount) * static_cast<std::size_t>(_sides);
    const bool resized = _vertices.size() != vertexCount;
    if (resized) _vertices.assign(vertexCount, Vector3{0, 0, 0});
    BuildRings(pointCount);

    if (resized) {
        platform::MeshData data;
        data.vertices = _vertices;
        data.uvs.reserve(vertexCount);
        for (int i = 0; i < pointCount; ++i)
            for (int j = 0; j < _sides; ++j)
                data.uvs.emplace_back(static_cast<float>(j) / static_cast<float>(_sides - 1),
                                      static_cast<float>(i) / static_cast<float>(pointCount - 1));
        // Ring i, vertex j and its neighbour j1 (wrapping round), with the same
        // two of ring i + 1; both triangles face away from the centre line.
        data.indices.reserve(static_cast<std::size_t>(pointCount - 1) * static_cast<std::size_t>(_sides) * 6);
        const auto sides = static_cast<std::uint32_t>(_sides);
        for (std::uint32_t i = 0; i + 1 < static_cast<std::uint32_t>(pointCount); ++i)
            for (std::uint32_t j = 0; j < sides; ++j) {
                const std::uint32_t j1 = (j + 1) % sides;
                const std::uint32_t a = i * sides + j, b = i * sides + j1;
                const std::uint32_t c = a + sides, d = b + sides;
                data.indices.insert(data.indices.end(), {a, b, c, b, d, c});
            }
        _mesh->SetData(std::move(data));
    } else {
        _mesh->SetVertices(_vertices);
    }
    _mesh->RecalculateNormals();
    _meshRenderer->SetMesh(_mesh);
}

void TubeRenderer::BuildRings(int pointCount) {
    const platform::Matrix4 toLocal = GetTransform().WorldToLocal();
    for (int i = 0; i < pointCount; ++i) {
        const Vector3& point = _positions[i];
        // The ring faces the mean of the directions in and out of its point.
        Vector3 axis{0, 0, 0};
        int directions = 0;
        if (i > 0) {
            axis += platform::Normalize(point - _positions[i - 1]);
            ++directions;
        }
        if (i + 1 < pointCount) {
            axis += platform::Normalize(_positions[i + 1] - point);
            ++directions;
        }
        axis = platform::Normalize(axis / static_cast<float>(directions));
        const Vector3 perpendicular1 = platform::Normalize(platform::Cross(axis, axis + kSkew));
        const Vector3 perpendicular2 = platform::Normalize(platform::Cross(axis, perpendicular1));

        const float t = static_cast<float>(i) / static_cast<float>(pointCount - 1);
        const float radius = _useTwoRadii ? platform::LerpUnclamped(_radiusOne, _radiusTwo, t) : _radiusOne;
        for (int j = 0; j < _sides; ++j) {
            const float angle = static_cast<float>(j) * 2 * platform::kPi / static_cast<float>(_sides);
            Vector3 vertex = point + (perpendicular1 * std::cos(angle) + perpendicular2 * std::sin(angle)) * radius;
            if (_useWorldSpace) vertex = platform::TransformPoint(toLocal, vertex);
            _vertices[static_cast<std::size_t>(i) * static_cast<std::size_t>(_sides) + static_cast<std::size_t>(j)] =
                vertex;
        }
    }
}

}  // namespace tethrix
