/*
 * Swings an element between its authored placement and a far end with up to two endless yoyo
 * tweens, one for position and one for scale. Enabling starts them, disabling kills them.
 */
#include "platform/ui/LoopAnimation.h"

#include "platform/tween/TransformTweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

namespace tethrix::platform {

// Must read the placement before any tween has changed it, since each later enable returns to
// these values.
void LoopAnimation::OnCreate() {
    if (auto* rect = GetComponent<RectTransform>()) startPosition_ = rect->anchoredPosition;
    startScale_ = GetTransform().LocalScale();
}

void LoopAnimation::OnEnable() {
    if (duration <= 0) return;
    // Every swing starts from the authored placement, however the last one ended.
    GetTransform().SetLocalScale(startScale_);
    if (auto* rect = GetComponent<RectTransform>()) {
        rect->anchoredPosition = startPosition_;
        // A zero offset starts no tween, which leaves anchoredPosition free for other code during
        // the swing.
        if (offset != Vector2{0, 0})
            move_ = tween::AnchorMove(*rect, startPosition_ + offset, duration)
                        .SetEase(Ease::InOutSine)
                        .SetLoops(-1, LoopType::Yoyo)
                        .SetUnscaledTime()
                        .SetLink(this);
    }
    if (scale != 1)
        grow_ = tween::Scale(GetTransform(), startScale_ * scale, duration)
                    .SetEase(Ease::InOutSine)
                    .SetLoops(-1, LoopType::Yoyo)
                    .SetUnscaledTime()
                    .SetLink(this);
}

void LoopAnimation::OnDisable() {
    move_.Kill();
    grow_.Kill();
}

}  // namespace tethrix::platform
