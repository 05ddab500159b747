#pragma once
// Flashes an enemy's materials whenever it takes a hit: "_FlashAmount" of each
// listed renderer's own material goes to 1 in 0.2 s and back to 0 in 0.2 s.
// Sits next to the enemy's Agress.

#include "platform/base/Handle.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"

#include <vector>

namespace tethrix {

class Agress;

class FlashColorMaterialOnAgressorDamage : public platform::Component {
public:
    /// Flashes every listed renderer; a new hit starts new tweens on top of running ones.
    void FlashColor();

    std::vector<platform::Handle<platform::MeshRenderer>> _meshRenderers;  ///< authored
    /// Authored. Our enemies are mesh pieces hung under the bones rather than one
    /// skinned mesh, so this list takes any renderer; it flashes after _meshRenderers.
    std::vector<platform::Handle<platform::Renderer>> _skinnedMeshRenderers;

protected:
    void OnCreate() override;  // subscribes to OnGetDamage of the Agress beside it

private:
    platform::Handle<Agress> agress;
};

}  // namespace tethrix
