/*
 * Replaces the renderer's material with a private copy on creation, then writes theme values into
 * that copy. ChangeFogColor does nothing until OnCreate has made the copy, so a colour sent
 * earlier is dropped and not applied later.
 */
#include "fx/VerticalFogPlane.h"

#include "platform/log/Log.h"

namespace tethrix {

using platform::Material;

void VerticalFogPlane::OnCreate() {
    _meshRenderer = GetComponent<platform::MeshRenderer>();
    if (!_meshRenderer) {
        platform::Log::Error(platform::Format("VerticalFogPlane {}: no mesh renderer", Object().Name()));
        return;
    }
    const std::shared_ptr<const Material> authored = _meshRenderer->sharedMaterial();
    // Without an authored material the plane starts from a plain Unlit one, so a plane with a mesh
    // renderer still gets its own.
    fogMaterial = std::make_shared<Material>(authored ? *authored : Material(platform::ShaderKind::Unlit));
    fogMaterial->name += " (Instance)";
    _meshRenderer->SetSharedMaterial(fogMaterial);
}

void VerticalFogPlane::ChangeFogColor(const ThemeData& data) {
    if (!fogMaterial) return;
    fogMaterial->SetColor("_Color", data.VerticalFogColor);
    fogMaterial->SetFloat("_IntersectionThresholdMax", intersectionThresholdMax);
}

}  // namespace tethrix
