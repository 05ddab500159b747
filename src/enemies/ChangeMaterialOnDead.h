#pragma once
// Turns an enemy grey when it dies: every listed renderer is given grayMaterial.
// Sits next to anything that can die (IDeadable).

#include "platform/base/Handle.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"

#include <memory>
#include <vector>

namespace tethrix {

class IDeadable;

class ChangeMaterialOnDead : public platform::Component {
public:
    /// Sets grayMaterial on skinnedMeshRenderers, then on meshRenderers.
    void ChangeMaterial();

    std::shared_ptr<const platform::Material> grayMaterial;  ///< authored
    /// Authored; any renderer (our bodies are mesh pieces, not one skinned mesh).
    std::vector<platform::Handle<platform::Renderer>> skinnedMeshRenderers;
    std::vector<platform::Handle<platform::MeshRenderer>> meshRenderers;  ///< authored

protected:
    void OnCreate() override;  // appends ChangeMaterial to OnDead of the IDeadable beside it

private:
    platform::Handle<IDeadable> deadable;
};

}  // namespace tethrix
