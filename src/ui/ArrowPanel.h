#pragma once
// A swinging arrow: it rocks about its local z axis between
// startArrowRotation and the negated angles, 2.5 s each way, for ever,
// until the space key stops it where it is.

#include "platform/animation/AnimationCurve.h"
#include "platform/base/Handle.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenHandle.h"

namespace tethrix {

class ArrowPanel : public platform::Component {
public:
    static constexpr float kSwingSeconds = 2.5f;  ///< one way

    /// Stops the swing where it is.
    void CheckScore();
    bool IsSwinging() const { return loopSequance.IsPlaying(); }

    // Authored.
    platform::Handle<platform::SceneObject> arrow;
    /// The swing's easing over 0..1; at rest at both ends unless authored otherwise.
    platform::AnimationCurve _animationCurve = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
    platform::Vector3 startArrowRotation{0, 0, 53.5f};  ///< local Euler angles, degrees

protected:
    void OnCreate() override;
    void OnFrame() override;  // the space key

private:
    platform::TweenHandle loopSequance;
};

}  // namespace tethrix
