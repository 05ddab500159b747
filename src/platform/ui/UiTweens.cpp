/*
 * Builds tweens on the world's TweenSystem from a getter and setter pair for one field.
 */
#include "platform/ui/UiTweens.h"

namespace tethrix::platform::tween {

TweenHandle Fade(CanvasGroup& group, float to, float duration) {
    return TweenSystem::Of(group.GetWorld())
        .To<float>(
            group.GetAnchor(), [&group] { return group.alpha; }, [&group](const float& a) { group.alpha = a; }, to,
            duration);
}

// The lambdas hold the element by reference, so the anchor passed along must belong to that same
// element, whose lifetime bounds the tween.
TweenHandle AnchorMove(RectTransform& rect, const Vector2& to, float duration) {
    return TweenSystem::Of(rect.GetWorld())
        .To<Vector2>(
            rect.GetAnchor(), [&rect] { return rect.anchoredPosition; },
            [&rect](const Vector2& p) { rect.anchoredPosition = p; }, to, duration);
}

}  // namespace tethrix::platform::tween
