#pragma once
// A test world with the tween system installed and one tweened float whose
// target is a scene object.

#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenSystem.h"
#include "support/TestWorld.h"

namespace tethrix::testing {

class TweenFixture : public TestWorld {
protected:
    platform::TweenSystem& tweens = platform::TweenSystem::Of(world);
    platform::SceneObject* holder = Make("holder");
    float value = 0;

    /// Tweens `value` to `to` over `duration`, targeting `holder`.
    platform::TweenHandle TweenValue(float to, float duration) {
        return tweens.To<float>(
            holder->GetAnchor(), [this] { return value; }, [this](const float& v) { value = v; }, to, duration);
    }
};

}  // namespace tethrix::testing
