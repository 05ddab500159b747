/*
 * Applies a requested state in a fixed order: fetch the group, record the state, end the running
 * fade, set or fade the opacity, switch the presses, raise OnEnableAll. The delayed overload
 * starts a task that makes the two-argument call later, so IsShown keeps its old value during the
 * wait.
 */
#include "ui/CanvasGroupBased.h"

#include "platform/log/Log.h"
#include "platform/ui/UiTweens.h"

namespace tethrix {

void CanvasGroupBased::Enable(bool enabled) {
    platform::CanvasGroup* group = Group();
    if (!group) return;
    isShown = enabled;
    // Ended before the opacity is written, otherwise a running fade would overwrite it on its next
    // step.
    fade.Kill();
    group->alpha = enabled ? 1.0f : 0.0f;
    SetClickable(*group, enabled);
    DoEnable(enabled);
}

void CanvasGroupBased::Enable(bool enabled, float duration) {
    platform::CanvasGroup* group = Group();
    if (!group) return;
    isShown = enabled;
    fade.Kill();
    fade = platform::tween::Fade(*group, enabled ? 1.0f : 0.0f, duration);
    SetClickable(*group, enabled);
    // Raised as the fade begins, so listeners hear of the change while the opacity is still
    // moving.
    DoEnable(enabled);
}

void CanvasGroupBased::Enable(bool enabled, float duration, float delay) {
    StartTask(EnableAfter(enabled, duration, delay));
}

void CanvasGroupBased::EnableInteractable(bool enabled) {
    platform::CanvasGroup* group = Group();
    if (!group) return;
    SetClickable(*group, enabled);
    OnEnableInteractable.Raise(enabled);
}

platform::FrameTask CanvasGroupBased::EnableAfter(bool enabled, float duration, float delay) {
    co_await platform::WaitSeconds{delay};
    // A virtual call: a window that overrides the two-argument Enable gets its own version after
    // the delay too.
    Enable(enabled, duration);
}

platform::CanvasGroup* CanvasGroupBased::Group() const {
    if (!canvasGroup) platform::Log::Error(platform::Format("{0}: the window has no canvas group", Object().Name()));
    return canvasGroup.Get();
}

void CanvasGroupBased::SetClickable(platform::CanvasGroup& group, bool enabled) {
    group.blocksRaycasts = enabled;
    group.interactable = enabled;
}

}  // namespace tethrix
