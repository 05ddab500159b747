/*
 * Generates the built-in shapes as vertex, normal, uv and index arrays, and holds the editable
 * data of one mesh. A shape passes from its generator through OrientByNormals into a Mesh, and
 * finished ones sit in function-local statics that callers share. Edits raise the version, mostly
 * through Changed, which also refreshes the bounding sphere. MeshCache compares id and version to
 * tell whether its expanded copy is still current, so a new setter must raise the version too.
 */
#include "platform/render/Mesh.h"

#include <array>
#include <atomic>

namespace tethrix::platform {

namespace {

// Ids are never reused, so MeshCache, which keys its entries by id, can't take a new mesh for a
// dead one. The atomic counter lets several threads create meshes.
std::uint64_t NextMeshId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

/// Turns every triangle so that its front faces the way its vertex normals point.
void OrientByNormals(MeshData& m) {
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        auto& i = m.indices;
        const Vector3 a = m.vertices[i[t]], b = m.vertices[i[t + 1]], c = m.vertices[i[t + 2]];
        const Vector3 n = m.normals[i[t]] + m.normals[i[t + 1]] + m.normals[i[t + 2]];
        // The cross product is the face normal the current winding gives; when it points against
        // the summed vertex normals, swapping two corners reverses it. The generators below can
        // therefore ignore winding, but each vertex needs a normal first.
        if (glm::dot(glm::cross(b - a, c - a), n) < 0) std::swap(i[t + 1], i[t + 2]);
    }
}

/// Rings of vertices joined into quads: ring r has `columns + 1` vertices (the seam doubled).
void JoinRings(MeshData& m, std::uint32_t first, int rings, int columns) {
    for (int r = 0; r + 1 < rings; ++r)
        for (int c = 0; c < columns; ++c) {
            // a and b are neighbours on ring r, d and e the matching points on the next ring. With
            // 24 columns a ring holds 25 vertices, so first = 0, r = 1 and c = 2 give a = 27, b =
            // 28, d = 52, e = 53.
            std::uint32_t a = first + r * (columns + 1) + c, b = a + 1, d = a + columns + 1, e = d + 1;
            m.indices.insert(m.indices.end(), {a, d, e, a, e, b});
        }
}

void AddVertex(MeshData& m, const Vector3& p, const Vector3& n, const Vector2& uv) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
}

MeshData MakeBox() {
    MeshData m;
    const std::array<std::array<Vector3, 3>, 6> faces{{
        {vec::Right, vec::Up, vec::Forward},  {vec::Left, vec::Up, vec::Back},
        {vec::Up, vec::Forward, vec::Right},  {vec::Down, vec::Back, vec::Right},
        {vec::Forward, vec::Up, vec::Left},   {vec::Back, vec::Up, vec::Right},
    }};
    for (const auto& [n, up, side] : faces) {
        const auto first = static_cast<std::uint32_t>(m.vertices.size());
        const Vector3 c = n * 0.5f;
        AddVertex(m, c + (-side - up) * 0.5f, n, {0, 0});
        AddVertex(m, c + (side - up) * 0.5f, n, {1, 0});
        AddVertex(m, c + (side + up) * 0.5f, n, {1, 1});
        AddVertex(m, c + (-side + up) * 0.5f, n, {0, 1});
        m.indices.insert(m.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    return m;
}

/// A sphere of radius 0.5 of `rings` rings and `columns` columns; with
/// `stretch` the two halves move apart by it (a capsule).
MeshData MakeRound(float stretch, int rings = 12, int columns = 24) {
    MeshData m;
    int made = 0;
    auto ring = [&](float theta, float offset, float v) {
        for (int c = 0; c <= columns; ++c) {
            const float phi = 2 * kPi * c / columns;
            const Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            AddVertex(m, n * 0.5f + Vector3{0, offset, 0}, n, {static_cast<float>(c) / columns, v});
        }
        ++made;
    };
    const float total = 1 + stretch;
    for (int r = 0; r <= rings; ++r) {
        const float theta = kPi * r / rings;
        const float offset = r * 2 <= rings ? stretch * 0.5f : -stretch * 0.5f;
        const float y = 0.5f * std::cos(theta) + offset;
        ring(theta, offset, 0.5f + y / total);
        // A capsule has its equator twice, once per half, and the quads between the two copies
        // form its straight side. With stretch 1 they lie at y = 0.5 and -0.5 and get v = 0.75 and
        // 0.25. An even ring count is needed to put a ring on the equator; callers use 12, 8 and
        // 6.
        if (stretch > 0 && r * 2 == rings) ring(theta, -stretch * 0.5f, 0.5f - stretch * 0.5f / total);
    }
    JoinRings(m, 0, made, columns);
    return m;
}

MeshData MakeCylinder() {
    constexpr int kColumns = 24;
    MeshData m;
    for (float y : {1.0f, -1.0f})
        for (int c = 0; c <= kColumns; ++c) {
            const float phi = 2 * kPi * c / kColumns;
            const Vector3 n{std::cos(phi), 0, std::sin(phi)};
            AddVertex(m, n * 0.5f + Vector3{0, y, 0}, n, {static_cast<float>(c) / kColumns, y > 0 ? 1.0f : 0.0f});
        }
    JoinRings(m, 0, 2, kColumns);
    for (float y : {1.0f, -1.0f}) {
        const Vector3 n{0, y, 0};
        const auto centre = static_cast<std::uint32_t>(m.vertices.size());
        AddVertex(m, n, n, {0.5f, 0.5f});
        for (int c = 0; c <= kColumns; ++c) {
            const float phi = 2 * kPi * c / kColumns;
            AddVertex(m, {0.5f * std::cos(phi), y, 0.5f * std::sin(phi)}, n,
                      {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
            // Rim point c sits at centre + 1 + c, so this joins the previous rim point to the
            // current one; at c = 0 there is no previous one.
            if (c > 0) m.indices.insert(m.indices.end(), {centre, centre + c, centre + c + 1});
        }
    }
    return m;
}

MeshData MakeFlat(float size, bool horizontal) {
    MeshData m;
    const float h = size * 0.5f;
    if (horizontal) {
        for (auto [x, z] : {std::pair{-h, -h}, {h, -h}, {h, h}, {-h, h}})
            AddVertex(m, {x, 0, z}, vec::Up, {x / size + 0.5f, z / size + 0.5f});
    } else {
        for (auto [x, y] : {std::pair{-h, -h}, {h, -h}, {h, h}, {-h, h}})
            AddVertex(m, {x, y, 0}, vec::Back, {x / size + 0.5f, y / size + 0.5f});
    }
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

}  // namespace

Mesh::Mesh() : id_(NextMeshId()) {}

Mesh::Mesh(MeshData data) : data_(std::move(data)), id_(NextMeshId()) { Changed(); }

MeshData Mesh::MakePrimitive(PrimitiveType type) {
    MeshData m;
    switch (type) {
        case PrimitiveType::None: return m;
        case PrimitiveType::Box: m = MakeBox(); break;
        case PrimitiveType::Sphere: m = MakeRound(0); break;
        case PrimitiveType::Capsule: m = MakeRound(1); break;
        case PrimitiveType::Cylinder: m = MakeCylinder(); break;
        case PrimitiveType::Plane: m = MakeFlat(10, true); break;
        case PrimitiveType::Quad: m = MakeFlat(1, false); break;
    }
    OrientByNormals(m);
    return m;
}

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) {
    // Built all at once on the first call. The enum value is the index, so a new PrimitiveType
    // needs a larger array and loop bound as well as a case in MakePrimitive; slot 0 stays null
    // for None.
    static const std::array<std::shared_ptr<const Mesh>, 7> meshes = [] {
        std::array<std::shared_ptr<const Mesh>, 7> out{};
        for (int t = 1; t < 7; ++t) out[t] = std::make_shared<const Mesh>(MakePrimitive(static_cast<PrimitiveType>(t)));
        return out;
    }();
    return meshes[static_cast<int>(type)];
}

std::shared_ptr<const Mesh> Mesh::PrimitiveForScreen(PrimitiveType type, float pixelsAcross) {
    if (type != PrimitiveType::Sphere && type != PrimitiveType::Capsule) return Primitive(type);
    // Below these widths a ring more or less is not seen; rings, columns.
    constexpr float kFullFrom = 96, kMiddleFrom = 32;
    static constexpr int kMiddle[2] = {8, 16}, kLow[2] = {6, 12};
    if (pixelsAcross >= kFullFrom) return Primitive(type);
    static const std::array<std::shared_ptr<const Mesh>, 4> coarse = [] {
        std::array<std::shared_ptr<const Mesh>, 4> out{};
        for (int i = 0; i < 4; ++i) {
            const int* size = i % 2 ? kLow : kMiddle;
            MeshData m = MakeRound(i < 2 ? 0.0f : 1.0f, size[0], size[1]);
            OrientByNormals(m);
            out[i] = std::make_shared<const Mesh>(std::move(m));
        }
        return out;
    }();
    // The slots are sphere middle, sphere low, capsule middle, capsule low. A capsule 50 pixels
    // wide takes slot 2, with 8 rings and 16 columns; at 20 pixels it takes slot 3.
    const int shape = type == PrimitiveType::Sphere ? 0 : 2;
    return coarse[shape + (pixelsAcross >= kMiddleFrom ? 0 : 1)];
}

void Mesh::SetData(MeshData data) {
    data_ = std::move(data);
    subMeshes_.clear();
    Changed();
}

// The other arrays keep their lengths. While the normal count differs from the vertex count,
// ExpandMesh ignores the normals and gives each triangle its face normal.
void Mesh::SetVertices(std::vector<Vector3> vertices) {
    data_.vertices = std::move(vertices);
    Changed();
}

void Mesh::SetTriangles(std::vector<std::uint32_t> indices) {
    data_.indices = std::move(indices);
    Changed();
}

void Mesh::SetUVs(std::vector<Vector2> uvs) {
    data_.uvs = std::move(uvs);
    Changed();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    data_.normals = std::move(normals);
    Changed();
}

void Mesh::SetColors(std::vector<Color> colors) {
    colors_ = std::move(colors);
    Changed();
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(data_.vertices.size(), Vector3{0, 0, 0});
    const auto& v = data_.vertices;
    const auto& i = data_.indices;
    for (std::size_t t = 0; t + 2 < i.size(); t += 3) {
        if (i[t] >= v.size() || i[t + 1] >= v.size() || i[t + 2] >= v.size()) continue;
        const Vector3 n = glm::cross(v[i[t + 1]] - v[i[t]], v[i[t + 2]] - v[i[t]]);  // length = 2 x area
        // Adding the unnormalised cross product is what weights by area: triangles of area 1 and 3
        // add vectors of length 2 and 6, so the larger one pulls three times as hard.
        for (int k = 0; k < 3; ++k) normals[i[t + k]] += n;
    }
    for (Vector3& n : normals) n = Normalize(n);
    data_.normals = std::move(normals);
    Changed();
}

void Mesh::Clear() {
    data_ = MeshData{};
    colors_.clear();
    subMeshes_.clear();
    Changed();
}

void Mesh::SetSubMeshes(std::vector<SubMesh> subMeshes) {
    subMeshes_ = std::move(subMeshes);
    // Vertices are untouched, so the bounds still hold and only the version has to move.
    ++version_;
}

SubMesh Mesh::GetSubMesh(int index) const {
    if (subMeshes_.empty()) return {0, static_cast<std::uint32_t>(data_.indices.size())};
    if (index < 0 || index >= static_cast<int>(subMeshes_.size())) return {};
    return subMeshes_[index];
}

void Mesh::Changed() {
    ++version_;
    if (data_.vertices.empty()) {
        boundsCenter_ = vec::Zero;
        boundsRadius_ = 0;
        return;
    }
    Vector3 lo = data_.vertices.front(), hi = lo;
    for (const Vector3& p : data_.vertices) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    boundsCenter_ = (lo + hi) * 0.5f;
    // Half the box diagonal reaches every corner, so the sphere encloses all vertices but is not
    // the tightest: the sphere primitive gets about 0.87 instead of 0.5.
    boundsRadius_ = glm::length(hi - lo) * 0.5f;
}

}  // namespace tethrix::platform
