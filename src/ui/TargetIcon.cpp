/*
 * Moves a marker with a per-frame task and animates it with tweens. SetTarget starts the tracking
 * and sets the base scale, while Show and Disable run the fade and the pulse. The two sides share
 * _scaleFactor, which the pulse swells from, so SetTarget comes before Show; otherwise the pulse
 * is built on the earlier scale.
 */
#include "ui/TargetIcon.h"

#include "platform/tween/TransformTweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

namespace tethrix {

void TargetIcon::OnCreate() {
    mainCamera = platform::Camera::Main();
    _canvasGroup = GetComponent<platform::CanvasGroup>();
}

void TargetIcon::SetTarget(platform::Transform& target, const platform::Vector3& offset, float scaleFactor) {
    GetTransform().SetLocalScale(platform::Vector3{scaleFactor, scaleFactor, scaleFactor});
    _scaleFactor = scaleFactor;
    // Ends the earlier Track, or two loops would write the marker's position in the same frame.
    StopAllTasks();
    StartTask(Track(&target.Object(), offset));
}

// Takes a handle by value rather than a reference, so the loop can test it each frame and end once
// the target is gone.
platform::FrameTask TargetIcon::Track(platform::Handle<platform::SceneObject> target, platform::Vector3 offset) {
    auto* rect = GetComponent<platform::RectTransform>();
    while (target && rect) {
        if (!mainCamera) mainCamera = platform::Camera::Main();
        if (mainCamera) {
            // Camera screen points have y up from the bottom; the interface lays out top-down.
            const platform::Vector3 p = mainCamera->WorldToScreenPoint(target->GetTransform().Position() + offset);
            // At a pixel height of 1920, a camera point at y 1500 is placed at 420.
            rect->SetScreenPosition({p.x, static_cast<float>(mainCamera->PixelHeight()) - p.y});
        }
        co_await platform::NextFrame{};
    }
}

void TargetIcon::FadeTo(float alpha) {
    // Drops a fade still running, so that two never drive the alpha at once.
    fade.Kill(false);
    if (_canvasGroup) fade = platform::tween::Fade(*_canvasGroup, alpha, kFadeSeconds).SetLink(this);
}

void TargetIcon::Show() {
    FadeTo(1);
    isShown = true;
    // A pulse cut off half-way would start the next one from its odd pose and drift.
    _sequence.Kill(false);
    platform::Transform& self = GetTransform();
    self.SetLocalRotation(platform::kIdentity);
    self.SetLocalScale(platform::Vector3{_scaleFactor, _scaleFactor, _scaleFactor});
    // Two loops of 0.5 s fill the 1 s half turn, so both end together before the restart; with a
    // scale factor of 2 the peak scale is 3.
    platform::TweenHandle swell = platform::tween::Scale(self, kSwellScale * _scaleFactor, kSwellSeconds)
                                      .SetLoops(2, platform::LoopType::Yoyo);
    _sequence = platform::tween::NewSequence(GetWorld())
                    .Append(platform::tween::Rotate(self, platform::Vector3{0, 0, kTurnDegrees}, kTurnSeconds))
                    .Join(swell)
                    .SetLoops(-1, platform::LoopType::Restart)
                    .SetLink(this);
}

void TargetIcon::Disable(bool destroyAfterDisable) {
    isShown = false;
    _sequence.Kill(false);
    FadeTo(0);
    if (destroyAfterDisable) {
        // With no canvas group FadeTo makes no tween to wait for, so the object is destroyed at
        // once.
        if (fade)
            fade.OnComplete([this] { GetWorld().Destroy(&Object()); });
        else
            GetWorld().Destroy(&Object());
    }
}

}  // namespace tethrix
