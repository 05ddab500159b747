#pragma once
// Base of every interface window: shows and hides itself by driving one canvas
// group's opacity, hit-testing and interactivity together. Opacity may fade;
// hit-testing and interactivity always switch at once, so a window that is
// fading out no longer takes presses.

#include "platform/base/Event.h"
#include "platform/base/Handle.h"
#include "platform/scene/Component.h"
#include "platform/tween/TweenHandle.h"
#include "platform/ui/CanvasGroup.h"

namespace tethrix {

class CanvasGroupBased : public platform::Component {
public:
    platform::Event<bool> OnEnableAll;           ///< the new state, whenever the window is shown or hidden
    platform::Event<bool> OnEnableInteractable;  ///< the new state, when only the interactivity changes

    platform::Handle<platform::CanvasGroup> canvasGroup;  ///< authored

    /// The state last requested through Enable.
    bool IsShown() const { return isShown; }

    /// Shows or hides at once.
    virtual void Enable(bool enabled);
    /// Fades the opacity over `duration` seconds; presses follow `enabled` at once.
    virtual void Enable(bool enabled, float duration);
    /// After `delay` seconds of game time, the two-argument Enable.
    virtual void Enable(bool enabled, float duration, float delay);
    /// Hit-testing and interactivity only; the opacity stays.
    virtual void EnableInteractable(bool enabled);

protected:
    void DoEnable(bool enabled) { OnEnableAll.Raise(enabled); }

private:
    platform::FrameTask EnableAfter(bool enabled, float duration, float delay);
    /// The authored group; logs and returns null when it is missing.
    platform::CanvasGroup* Group() const;
    static void SetClickable(platform::CanvasGroup& group, bool enabled);

    bool isShown = false;
    // The fade in flight: a later Enable replaces it, so an earlier fade cannot
    // bring back a window that was hidden since.
    platform::TweenHandle fade;
};

}  // namespace tethrix
