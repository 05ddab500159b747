#pragma once
// A scene's sky, ambient light and fog, as authored: applied to the renderer's
// RenderSettings when the object is created (a scene load), so each scene
// brings its own look. Code (themes) may change RenderSettings afterwards.

#include "platform/render/Material.h"
#include "platform/scene/Component.h"

#include <memory>

namespace tethrix::platform {

class SceneRenderSettings : public Component {
public:
    std::shared_ptr<const Material> skybox;  ///< a Sky-shader material; null: the camera's background colour
    Color ambientLight{0.42f, 0.45f, 0.5f, 1};
    bool fog = false;
    Color fogColor{0.7f, 0.8f, 0.9f, 1};
    float fogDensity = 0.01f;

    /// Writes these values into the world's RenderSettings.
    void Apply() const;

protected:
    void OnCreate() override { Apply(); }
};

}  // namespace tethrix::platform
