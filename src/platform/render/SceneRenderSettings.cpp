/*
 * Copies a scene's authored sky, ambient light and fog into its own world's renderer, doing
 * nothing when that world has none.
 */
#include "platform/render/SceneRenderSettings.h"

#include "platform/render/RenderSystem.h"

namespace tethrix::platform {

void SceneRenderSettings::Apply() const {
    RenderSystem* render = GetWorld().GetSubsystem<RenderSystem>();
    if (!render) return;
    RenderSettings& s = render->Settings();
    s.skybox = skybox;
    s.ambientLight = ambientLight;
    s.fog = fog;
    s.fogColor = fogColor;
    s.fogDensity = fogDensity;
}

}  // namespace tethrix::platform
