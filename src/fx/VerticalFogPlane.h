#pragma once
// The level's vertical fog plane: a mesh that hides the world's lower edge,
// coloured by the colour theme. It draws with its own copy of its material,
// so the material asset and other renderers keep their colours.

#include "fx/ThemeDatas.h"
#include "platform/base/Handle.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"

#include <memory>

namespace tethrix {

class VerticalFogPlane : public platform::Component {
public:
    /// Sets "_Color" to the theme's fog colour and "_IntersectionThresholdMax" to intersectionThresholdMax.
    void ChangeFogColor(const ThemeData& data);

    /// The material this plane draws with (null before it was created or without a mesh renderer).
    const platform::Material* FogMaterial() const { return fogMaterial.get(); }

    float intersectionThresholdMax = 0.0046f;

protected:
    void OnCreate() override;  // takes the mesh renderer and gives it the plane's own material

private:
    // Owned here and drawn by the renderer: it stays valid whatever else touches the renderer.
    std::shared_ptr<platform::Material> fogMaterial;
    platform::Handle<platform::MeshRenderer> _meshRenderer;
};

}  // namespace tethrix
