#pragma once
// A pulsing on-screen marker that follows a point of the 3-D scene: it sits
// under the interface canvas, is placed every frame at the main camera's
// screen point of its target, fades in and out, and while shown turns half
// a turn and swells to 1.5 times its size and back, over and over.
//
// Its canvas group starts transparent in the template, so a marker that is
// targeted but never shown stays unseen; it never takes presses.

#include "platform/base/Handle.h"
#include "platform/math/Math.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/tasks/FrameTask.h"
#include "platform/tween/TweenHandle.h"
#include "platform/ui/CanvasGroup.h"

namespace tethrix {

class TargetIcon : public platform::Component {
public:
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr float kTurnSeconds = 1.0f;        ///< one half turn of the pulse
    static constexpr float kSwellSeconds = 0.5f;       ///< out, and the same back
    static constexpr float kSwellScale = 1.5f;         ///< times the base scale at the swell's peak
    static constexpr float kTurnDegrees = -180.0f;

    /// Follows `target`'s world position plus `offset` (world units) from now
    /// on, at `scaleFactor` times the template's size; stops any earlier follow.
    /// The follow ends when the marker's object is deactivated or the target is gone.
    void SetTarget(platform::Transform& target, const platform::Vector3& offset, float scaleFactor);
    /// Fades in over 0.2 s and starts the pulse (a running pulse starts over).
    void Show();
    /// Fades out over 0.2 s, then destroys the marker if `destroyAfterDisable`;
    /// the pulse stops at once where it is.
    void Disable(bool destroyAfterDisable);

    float ScaleFactor() const { return _scaleFactor; }
    /// The marker is being shown or fading in (not fading out, not hidden).
    bool IsShown() const { return isShown; }

protected:
    void OnCreate() override;

private:
    platform::FrameTask Track(platform::Handle<platform::SceneObject> target, platform::Vector3 offset);
    void FadeTo(float alpha);

    platform::Handle<platform::Camera> mainCamera;
    platform::Handle<platform::CanvasGroup> _canvasGroup;
    platform::SequenceHandle _sequence;
    platform::TweenHandle fade;
    float _scaleFactor = 1;
    bool isShown = false;
};

}  // namespace tethrix
