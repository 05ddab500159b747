#pragma once
// A floor area that pulses to draw the eye: every material of the mesh
// renderers below it flashes toward highLightColor and back while the pulse
// runs. The materials need the flash properties ("_FlashColor", "_FlashAmount").

#include "platform/base/Handle.h"
#include "platform/math/Math.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"
#include "platform/tween/TweenHandle.h"

#include <vector>

namespace tethrix {

class HighlightArea : public platform::Component {
public:
    static constexpr float kFlashAmount = 0.5f;
    static constexpr float kPulseSeconds = 1.0f;    ///< from no flash to kFlashAmount; the way back as long
    static constexpr float kFadeOutSeconds = 0.2f;

    /// The flash colour of every material of every renderer.
    void SetHighLightColor(const platform::Color& color);
    /// Starts the pulse over, for ever.
    void StartHighLight();
    /// Stops the pulse and fades every material's flash out.
    void StopHighLight();

    bool IsPulsing() const { return fadeSequance.IsActive(); }

    // Authored.
    platform::Color highLightColor{1, 1, 1, 1};

protected:
    void OnCreate() override;  // collects the renderers, then SetHighLightColor(highLightColor)

private:
    std::vector<platform::Handle<platform::MeshRenderer>> _meshRenderers;
    platform::SequenceHandle fadeSequance;
};

}  // namespace tethrix
