#pragma once
// An element that moves and grows back and forth for as long as it is active
// (a hint's hand tapping, a pulsing prompt): each half cycle it eases from its
// authored placement to `offset` away and `scale` times its size, then back.
// It runs in unscaled time, so a paused game does not freeze its hints.

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/tween/TweenHandle.h"

namespace tethrix::platform {

class LoopAnimation : public Component {
public:
    Vector2 offset{0, 0};  ///< canvas units, y up, at the far end of the swing
    float scale = 1;       ///< size at the far end, times the authored size
    float duration = 0.5f; ///< seconds of one half cycle

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector2 startPosition_{0, 0};
    Vector3 startScale_{1, 1, 1};
    TweenHandle move_, grow_;
};

}  // namespace tethrix::platform
