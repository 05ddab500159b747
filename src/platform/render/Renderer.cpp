#include "platform/render/Renderer.h"

#include "platform/render/RenderFrame.h"

namespace tethrix::platform {

std::shared_ptr<const Material> Renderer::sharedMaterial() const {
    return sharedMaterials_.empty() ? nullptr : sharedMaterials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<const Material> material) {
    if (sharedMaterials_.empty()) sharedMaterials_.resize(1);
    sharedMaterials_[0] = std::move(material);
    if (!instances_.empty()) instances_[0].reset();
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<const Material>> materials) {
    sharedMaterials_ = std::move(materials);
    instances_.clear();
}

Material* Renderer::material() {
    if (sharedMaterials_.empty()) sharedMaterials_.resize(1);
    return materials().front();
}

std::vector<Material*> Renderer::materials() {
    instances_.resize(sharedMaterials_.size());
    std::vector<Material*> out;
    out.reserve(instances_.size());
    for (std::size_t i = 0; i < instances_.size(); ++i) {
        if (!instances_[i]) {
            instances_[i] = std::make_shared<Material>(sharedMaterials_[i] ? *sharedMaterials_[i] : DefaultMaterial());
            instances_[i]->name += " (Instance)";
        }
        out.push_back(instances_[i].get());
    }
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

std::shared_ptr<const Mesh> MeshRenderer::mesh() const {
    if (!mesh_) {
        if (primitive != PrimitiveType::None) {
            mesh_ = Mesh::Primitive(primitive);
        } else if (!meshData.Empty()) {
            auto m = std::make_shared<Mesh>(meshData);
            m->SetSubMeshes(subMeshes);
            mesh_ = std::move(m);
        }
    }
    return mesh_;
}

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> m) {
    mesh_ = std::move(m);
    ownMesh_.reset();
}

Mesh& MeshRenderer::EditableMesh() {
    if (!ownMesh_ || mesh_ != ownMesh_) {
        ownMesh_ = std::make_shared<Mesh>();
        mesh_ = ownMesh_;
    }
    return *ownMesh_;
}

void MeshRenderer::Submit(FrameBuilder& frame) const {
    const std::shared_ptr<const Mesh> m = mesh();
    if (!m || m->Data().Empty()) return;
    const Matrix4& model = GetTransform().LocalToWorld();
    const Vector3 scale = GetTransform().LossyScale();
    const float radius = m->BoundsRadius() * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    if (!frame.Visible(TransformPoint(model, m->BoundsCenter()), radius)) return;
    // Extra materials beyond the sub-mesh count draw the last sub-mesh again, as common engines do.
    const int slots = std::max(1, MaterialCount());
    for (int i = 0; i < slots; ++i)
        frame.AddMesh(m, std::min(i, m->SubMeshCount() - 1), DrawnMaterial(i), model);
}

}  // namespace tethrix::platform
