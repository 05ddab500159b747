#include "platform/shatter/ConvexCells.h"

#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>
#include <limits>

static_assert(sizeof(btScalar) == 4, "the engine builds against single-precision Bullet");

namespace tethrix::platform {
namespace {

// Points closer than this (in mesh units) are one point; cut faces thinner than it are dropped.
constexpr float kWeld = 1e-5f;

/// Newell's normal: robust for any planar polygon, its length twice the area.
Vector3 AreaNormal(const std::vector<Vector3>& polygon) {
    Vector3 n{0, 0, 0};
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vector3& a = polygon[i];
        const Vector3& b = polygon[(i + 1) % polygon.size()];
        n += Vector3{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
    }
    return n;
}

Vector3 Average(const std::vector<Vector3>& points) {
    Vector3 sum{0, 0, 0};
    for (const Vector3& p : points) sum += p;
    return points.empty() ? sum : sum / static_cast<float>(points.size());
}

/// Drops repeated neighbours (clipping makes them at corners that touch the plane).
void Weld(std::vector<Vector3>& polygon) {
    std::vector<Vector3> out;
    for (const Vector3& p : polygon)
        if (out.empty() || Distance(out.back(), p) > kWeld) out.push_back(p);
    while (out.size() > 1 && Distance(out.front(), out.back()) <= kWeld) out.pop_back();
    polygon = std::move(out);
}

bool Degenerate(const std::vector<Vector3>& polygon) {
    return polygon.size() < 3 || Length(AreaNormal(polygon)) < kWeld * kWeld;
}

}  // namespace

ConvexSolid ConvexSolid::Clip(const Vector3& normal, float offset) const {
    float lowest = std::numeric_limits<float>::infinity(), highest = -lowest;
    for (const auto& face : faces)
        for (const Vector3& p : face) {
            lowest = std::min(lowest, Dot(normal, p) - offset);
            highest = std::max(highest, Dot(normal, p) - offset);
        }
    // Wholly on the kept side (perhaps with a face on the plane): nothing to cut, no cap.
    if (highest <= kWeld) return *this;
    ConvexSolid out;
    if (lowest >= -kWeld) return out;
    std::vector<Vector3> cut;  // points on the plane, in no particular order
    for (const auto& face : faces) {
        std::vector<Vector3> kept;
        for (std::size_t i = 0; i < face.size(); ++i) {
            const Vector3& a = face[i];
            const Vector3& b = face[(i + 1) % face.size()];
            float da = Dot(normal, a) - offset;
            float db = Dot(normal, b) - offset;
            if (da <= 0) kept.push_back(a);
            if (da <= 0 && std::abs(da) <= kWeld) cut.push_back(a);
            if ((da < 0 && db > 0) || (da > 0 && db < 0)) {
                Vector3 p = a + (b - a) * (da / (da - db));
                kept.push_back(p);
                cut.push_back(p);
            }
        }
        Weld(kept);
        if (!Degenerate(kept)) out.faces.push_back(std::move(kept));
    }
    if (out.faces.empty()) return out;

    // The cap: the cut points of a convex solid form a convex polygon; sort them
    // by angle about their centre so that they run counter-clockwise about +normal.
    Vector3 centre = Average(cut);
    Vector3 u = Normalize(std::abs(normal.x) < 0.9f ? Cross(normal, vec::Right) : Cross(normal, vec::Up));
    Vector3 v = Cross(normal, u);
    std::sort(cut.begin(), cut.end(), [&](const Vector3& a, const Vector3& b) {
        return std::atan2(Dot(a - centre, v), Dot(a - centre, u)) < std::atan2(Dot(b - centre, v), Dot(b - centre, u));
    });
    Weld(cut);
    if (!Degenerate(cut)) out.faces.push_back(std::move(cut));
    // A sliver thinner than the weld distance is no solid.
    if (out.faces.size() < 4) out.faces.clear();
    return out;
}

float ConvexSolid::Volume() const {
    float volume = 0;
    for (const auto& face : faces)
        for (std::size_t i = 1; i + 1 < face.size(); ++i) volume += Dot(face[0], Cross(face[i], face[i + 1]));
    return volume / 6.0f;
}

Vector3 ConvexSolid::Centroid() const {
    // Tetrahedra from the average vertex to each face triangle, weighted by volume.
    std::vector<Vector3> all;
    for (const auto& face : faces) all.insert(all.end(), face.begin(), face.end());
    const Vector3 apex = Average(all);
    Vector3 weighted{0, 0, 0};
    float total = 0;
    for (const auto& face : faces)
        for (std::size_t i = 1; i + 1 < face.size(); ++i) {
            float v = Dot(face[0] - apex, Cross(face[i] - apex, face[i + 1] - apex));
            weighted += (apex + face[0] + face[i] + face[i + 1]) * (v / 4.0f);
            total += v;
        }
    return total > 0 ? weighted / total : apex;
}

MeshData ConvexSolid::ToMesh(const Vector3& origin) const {
    MeshData mesh;
    for (const auto& face : faces) {
        Vector3 n = Normalize(AreaNormal(face));
        auto first = static_cast<std::uint32_t>(mesh.vertices.size());
        for (const Vector3& p : face) {
            mesh.vertices.push_back(p - origin);
            mesh.normals.push_back(n);
        }
        for (std::uint32_t i = 1; i + 1 < face.size(); ++i) {
            mesh.indices.push_back(first);
            mesh.indices.push_back(first + i);
            mesh.indices.push_back(first + i + 1);
        }
    }
    return mesh;
}

ConvexSolid ConvexHullOf(const MeshData& mesh) {
    ConvexSolid solid;
    if (mesh.vertices.size() < 4) return solid;
    btConvexHullComputer hull;
    hull.compute(&mesh.vertices[0].x, static_cast<int>(sizeof(Vector3)), static_cast<int>(mesh.vertices.size()), 0, 0);
    std::vector<Vector3> corners;
    for (int i = 0; i < hull.vertices.size(); ++i) {
        const btVector3& p = hull.vertices[i];
        corners.push_back({p.x(), p.y(), p.z()});
    }
    const Vector3 inside = Average(corners);
    for (int f = 0; f < hull.faces.size(); ++f) {
        std::vector<Vector3> face;
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        const btConvexHullComputer::Edge* e = first;
        do {
            face.push_back(corners[e->getTargetVertex()]);
            e = e->getNextEdgeOfFace();
        } while (e != first);
        Weld(face);
        if (Degenerate(face)) continue;
        // Whatever order the hull library walks a face in, ours faces outwards.
        if (Dot(AreaNormal(face), Average(face) - inside) < 0) std::reverse(face.begin(), face.end());
        solid.faces.push_back(std::move(face));
    }
    if (solid.faces.size() < 4) solid.faces.clear();
    return solid;
}

std::vector<ConvexSolid> VoronoiCells(const ConvexSolid& hull, std::span<const Vector3> seeds) {
    std::vector<ConvexSolid> cells;
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        ConvexSolid cell = hull;
        for (std::size_t j = 0; j < seeds.size() && !cell.Empty(); ++j) {
            Vector3 toOther = seeds[j] - seeds[i];
            if (j == i || Length(toOther) <= kWeld) continue;
            // The bisecting plane: closer to seed i on the side it keeps.
            Vector3 n = Normalize(toOther);
            cell = cell.Clip(n, Dot(n, (seeds[i] + seeds[j]) * 0.5f));
        }
        if (!cell.Empty()) cells.push_back(std::move(cell));
    }
    return cells;
}

float MeshVolume(const MeshData& mesh) {
    float volume = 0;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vector3& a = mesh.vertices[mesh.indices[t]];
        const Vector3& b = mesh.vertices[mesh.indices[t + 1]];
        const Vector3& c = mesh.vertices[mesh.indices[t + 2]];
        volume += Dot(a, Cross(b, c));
    }
    return volume / 6.0f;
}

}  // namespace tethrix::platform
