/*
 * Manages material slots and meshes, and turns a MeshRenderer into draws for the frame. Slots hold
 * assets in sharedMaterials_ and, once asked for, private copies at the same index in instances_;
 * DrawnMaterial picks between them at draw time. Submit resolves the mesh, culls it by a bounding
 * sphere, then adds one draw per slot. Equal content meshes are found through a list of weak
 * references, so the renderers keep them alive, not the list.
 */
#include "platform/render/Renderer.h"

#include "platform/render/RenderFrame.h"

#include <algorithm>

namespace tethrix::platform {

namespace {

// Given both end iterators, std::equal also returns false for lists of different length.
bool SameSubMeshes(const std::vector<SubMesh>& a, const std::vector<SubMesh>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const SubMesh& x, const SubMesh& y) {
        return x.firstIndex == y.firstIndex && x.indexCount == y.indexCount;
    });
}

/// Content meshes written out alike in several renderers (every copy of a
/// template) share one Mesh, so that they batch into one instanced draw.
std::shared_ptr<const Mesh> SharedContentMesh(const MeshData& data, const std::vector<SubMesh>& subMeshes) {
    struct Entry {
        MeshData data;
        std::vector<SubMesh> subMeshes;
        std::weak_ptr<const Mesh> mesh;
    };
    static std::vector<Entry> entries;
    // Drops entries whose mesh no renderer holds any more, which also frees their copies of the
    // mesh data.
    std::erase_if(entries, [](const Entry& e) { return e.mesh.expired(); });
    for (const Entry& e : entries) {
        if (e.data.vertices != data.vertices || e.data.indices != data.indices || e.data.normals != data.normals ||
            e.data.uvs != data.uvs || !SameSubMeshes(e.subMeshes, subMeshes))
            continue;
        if (auto mesh = e.mesh.lock()) return mesh;
    }
    auto mesh = std::make_shared<Mesh>(data);
    mesh->SetSubMeshes(subMeshes);
    entries.push_back({data, subMeshes, mesh});
    return mesh;
}

}  // namespace

std::shared_ptr<const Material> Renderer::sharedMaterial() const {
    return sharedMaterials_.empty() ? nullptr : sharedMaterials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<const Material> material) {
    if (sharedMaterials_.empty()) sharedMaterials_.resize(1);
    sharedMaterials_[0] = std::move(material);
    // Without this, DrawnMaterial would go on preferring the old copy. Copies in other slots are
    // kept.
    if (!instances_.empty()) instances_[0].reset();
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<const Material>> materials) {
    sharedMaterials_ = std::move(materials);
    // Pointers handed out earlier by material(), materials() or OwnMaterial() dangle after this.
    instances_.clear();
}

Material* Renderer::material() {
    if (sharedMaterials_.empty()) sharedMaterials_.resize(1);
    return OwnMaterial(0);
}

Material* Renderer::OwnMaterial(std::size_t slot) {
    if (slot >= sharedMaterials_.size()) return nullptr;
    // Keeps the two lists parallel: with three slots and no copies yet, this adds three nulls and
    // only the requested one is filled.
    instances_.resize(sharedMaterials_.size());
    std::shared_ptr<Material>& instance = instances_[slot];
    if (!instance) {
        // DefaultMaterial is virtual, so an empty slot starts from the derived class's own
        // default.
        instance = std::make_shared<Material>(sharedMaterials_[slot] ? *sharedMaterials_[slot] : DefaultMaterial());
        instance->name += " (Instance)";
    }
    return instance.get();
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    out.reserve(sharedMaterials_.size());
    for (std::size_t i = 0; i < sharedMaterials_.size(); ++i) out.push_back(OwnMaterial(i));
    return out;
}

const Material& Renderer::DrawnMaterial(int index) const {
    if (index >= 0 && index < static_cast<int>(instances_.size()) && instances_[index]) return *instances_[index];
    if (index >= 0 && index < static_cast<int>(sharedMaterials_.size()) && sharedMaterials_[index])
        return *sharedMaterials_[index];
    return DefaultMaterial();
}

const Material& Renderer::DefaultMaterial() const {
    static const Material lit = [] {
        Material m(ShaderKind::Lit);
        m.name = "Default-Lit";
        return m;
    }();
    return lit;
}

// The result is cached, so later changes to primitive or meshData have no effect until
// SetMesh(nullptr) clears it. If neither gives a mesh, the result is null and the next call tries
// again.
std::shared_ptr<const Mesh> MeshRenderer::mesh() const {
    if (!mesh_) {
        if (primitive != PrimitiveType::None) {
            mesh_ = Mesh::Primitive(primitive);
        } else if (!meshData.Empty()) {
            mesh_ = SharedContentMesh(meshData, subMeshes);
        }
    }
    return mesh_;
}

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> m) {
    mesh_ = std::move(m);
    ownMesh_.reset();
}

Mesh& MeshRenderer::EditableMesh() {
    // A mesh set from elsewhere may be shared, so it is never handed out for editing; a new empty
    // one replaces it.
    if (!ownMesh_ || mesh_ != ownMesh_) {
        ownMesh_ = std::make_shared<Mesh>();
        mesh_ = ownMesh_;
    }
    return *ownMesh_;
}

void MeshRenderer::Submit(FrameBuilder& frame) const {
    std::shared_ptr<const Mesh> m = mesh();
    if (!m || m->Data().Empty()) return;
    const Matrix4& model = GetTransform().LocalToWorld();
    const Vector3 scale = GetTransform().LossyScale();
    // The largest axis keeps the sphere around the whole mesh: radius 2 with scale 1, -3, 2 gives
    // 6. The absolute value covers mirrored objects.
    const float radius = m->BoundsRadius() * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    const Vector3 center = TransformPoint(model, m->BoundsCenter());
    if (!frame.Visible(center, radius)) return;
    // Extra materials beyond the sub-mesh count draw the last sub-mesh again, as common engines do.
    const int slots = std::max(1, MaterialCount());
    // Opaque primitives are tessellated by their size on screen; blended ones keep
    // one mesh, so that neighbours in back-to-front order still share a draw.
    bool opaque = true;
    for (int i = 0; i < slots; ++i) opaque = opaque && DrawnMaterial(i).blend == BlendMode::Opaque;
    // The comparison leaves a mesh set by SetMesh or EditableMesh in place even when primitive is
    // also set.
    if (opaque && primitive != PrimitiveType::None && m == Mesh::Primitive(primitive))
        m = Mesh::PrimitiveForScreen(primitive, frame.PixelsAcross(center, radius));
    // Three materials on two sub-meshes draw sub-meshes 0, 1, 1. With fewer materials than
    // sub-meshes, the remaining sub-meshes are not drawn.
    for (int i = 0; i < slots; ++i)
        frame.AddMesh(m, std::min(i, m->SubMeshCount() - 1), DrawnMaterial(i), model);
}

}  // namespace tethrix::platform
