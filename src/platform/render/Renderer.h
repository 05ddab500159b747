#pragma once
// Base of everything drawn in the 3-D scene: a component with material slots.
//
// sharedMaterial()/sharedMaterials() read the assets the renderer was given.
// material()/materials() return this renderer's own copies, made on first use;
// from then on the renderer draws its copies and changes to them stay with it.
// Setting materials drops the copies of the slots that were set.

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace tethrix::platform {

class ComponentRegistry;
class FrameBuilder;

class Renderer : public Component {
public:
    /// The asset in slot 0, or null.
    std::shared_ptr<const Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<const Material> material);
    const std::vector<std::shared_ptr<const Material>>& sharedMaterials() const { return sharedMaterials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<const Material>> materials);

    /// This renderer's own copy of slot 0 (made from the asset on first use, or a
    /// default material when the slot is empty).
    Material* material();
    /// Own copies of every slot.
    std::vector<Material*> materials();
    /// This renderer's own copy of one slot (made on first use), or null past the last slot.
    Material* OwnMaterial(std::size_t slot);
    /// Writes a material list back, as SetSharedMaterials (its copies are dropped).
    void SetMaterials(std::vector<std::shared_ptr<const Material>> list) { SetSharedMaterials(std::move(list)); }
    void SetMaterial(std::shared_ptr<const Material> m) { SetSharedMaterial(std::move(m)); }
    int MaterialCount() const { return static_cast<int>(sharedMaterials_.size()); }
    /// What slot `index` draws with: its own copy if made, else the asset, else the default.
    const Material& DrawnMaterial(int index) const;

    /// Adds this renderer's draws for the frame being built (the renderer is active and enabled).
    virtual void Submit(FrameBuilder& frame) const = 0;

protected:
    /// The material used when a slot holds nothing.
    virtual const Material& DefaultMaterial() const;

private:
    friend void RegisterRenderTypes(ComponentRegistry& registry);  // binds the slots to content

    std::vector<std::shared_ptr<const Material>> sharedMaterials_;
    std::vector<std::shared_ptr<Material>> instances_;  ///< parallel to sharedMaterials_, null until made
};

/// Draws a mesh with one material per sub-mesh.
class MeshRenderer : public Renderer {
public:
    std::shared_ptr<const Mesh> mesh() const;
    /// Shares an existing mesh (a primitive, a loaded one).
    void SetMesh(std::shared_ptr<const Mesh> mesh);
    /// A mesh this renderer owns and may change every frame; made empty on first use.
    Mesh& EditableMesh();

    void Submit(FrameBuilder& frame) const override;

    // Content fields.
    PrimitiveType primitive = PrimitiveType::None;  ///< used when no mesh was set
    MeshData meshData;                              ///< used when set and no mesh/primitive was
    std::vector<SubMesh> subMeshes;                 ///< of meshData; none: one over all its triangles

private:
    mutable std::shared_ptr<const Mesh> mesh_;  ///< resolved from the content fields on first use
    std::shared_ptr<Mesh> ownMesh_;
};

}  // namespace tethrix::platform
