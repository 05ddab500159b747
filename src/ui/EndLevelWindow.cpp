#include "ui/EndLevelWindow.h"

#include "platform/tween/TransformTweens.h"
#include "services/MyVibration.h"

namespace tethrix {

void EndLevelWindow::Enable(bool enabled) {
    // A window opened again, or hidden while opening, starts from a clean
    // state: no second rays loop, no late show of a hidden panel.
    StopOpening();
    if (!enabled) {
        CanvasGroupBased::Enable(false);
        return;
    }
    MyVibration::Haptic(OpeningHaptic());
    PlayOpening();
    if (showDuration > 0)
        showLoop = StartTask(ShowAfterDuration());
    else
        CanvasGroupBased::Enable(true);
}

void EndLevelWindow::Enable(bool enabled, float /*duration*/) { Enable(enabled); }

void EndLevelWindow::PopIn(platform::RectTransform* element, float delay) {
    if (!element) return;
    platform::Transform& transform = element->GetTransform();
    transform.SetLocalScale({0, 0, 0});
    Keep(platform::tween::Scale(transform, 1.0f, 0.8f).SetEase(platform::Ease::OutBack).SetDelay(delay));
}

void EndLevelWindow::StopOpening() {
    for (platform::TweenHandle& tween : opening) tween.Kill();
    opening.clear();
    StopTask(showLoop);
    showLoop.Reset();
}

platform::FrameTask EndLevelWindow::ShowAfterDuration() {
    co_await platform::WaitSeconds{showDuration};
    CanvasGroupBased::Enable(true);
}

}  // namespace tethrix
