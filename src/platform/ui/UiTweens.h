#pragma once
// Convenience tweens of interface elements, alongside the transform tweens
// (an element's scale and rotation are its Transform's: tween::Scale and
// tween::LocalRotate turn and grow it). Each ends quietly when its component
// is destroyed; start values are read when the tween starts.
//
//     tween::Fade(window, 0, 0.5f).OnComplete([&] { window.blocksRaycasts = false; });
//     tween::AnchorMove(marker, {0, 120}, 0.3f).SetEase(Ease::OutBack);

#include "platform/tween/TweenSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace tethrix::platform::tween {

/// The group's opacity.
TweenHandle Fade(CanvasGroup& group, float to, float duration);
/// The element's anchored position, in canvas units.
TweenHandle AnchorMove(RectTransform& rect, const Vector2& to, float duration);

}  // namespace tethrix::platform::tween
