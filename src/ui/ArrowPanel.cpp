/*
 * Starts one endless back-and-forth rotation at creation and keeps its handle, through which the
 * space key ends it.
 */
#include "ui/ArrowPanel.h"

#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/tween/TransformTweens.h"

namespace tethrix {

void ArrowPanel::OnCreate() {
    if (!arrow) {
        platform::Log::Error("ArrowPanel: " + Object().Name() + " has no arrow");
        return;
    }
    platform::Transform& swung = arrow->GetTransform();
    // The tween is given only its far end, so the arrow must already stand at the near one: by
    // default it swings from 53.5 to -53.5 degrees about z.
    swung.SetLocalEulerAngles(startArrowRotation);
    // A copy, so that the easing function owns its curve and does not reach back into this
    // component.
    const platform::AnimationCurve curve = _animationCurve;
    loopSequance = platform::tween::LocalRotate(swung, -startArrowRotation, kSwingSeconds)
                       .SetEase([curve](float t) { return curve.Evaluate(t); })
                       .SetLoops(-1, platform::LoopType::Yoyo)
                       .SetLink(this);
}

void ArrowPanel::OnFrame() {
    if (platform::Input::GetKeyDown("space")) CheckScore();
}

void ArrowPanel::CheckScore() { loopSequance.Kill(false); }

}  // namespace tethrix
